// The serial line trace: what the writer puts in a file the reader gives
// back, what is not an event of the format is refused with its line, and
// the tracing line writes what crosses the line it wraps, and only that.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/TraceReader.h"
#include "platform/TraceWriter.h"
#include "platform/TracingLine.h"
#include "support/OwnTestFile.h"

namespace etacs::platform {
namespace {

// Reads the whole file into one string; a file that cannot be opened gives an empty one.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LineTrace : public ::testing::Test {
protected:
    // Removing a path that does not exist is no error, so a test that never created its file ends
    // cleanly too.
    void TearDown() override { std::filesystem::remove(path_); }

    // Event times are passed on the same scale as start_us, and the file holds the difference in
    // milliseconds. A failure to create is reported here with the writer's own reason.
    std::unique_ptr<TraceWriter> Create(std::int64_t start_us = 0) {
        std::string error;
        auto trace = TraceWriter::Create(path_, start_us, "test 1.0", error);
        EXPECT_TRUE(trace) << error;
        return trace;
    }
    // The file's lines after the first.
    std::vector<std::string> Events() {
        std::vector<std::string> lines;
        std::istringstream in(FileText(path_));
        std::string line;
        // Takes the header line off first; it carries the date and is checked on its own where it
        // matters.
        std::getline(in, line);
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    std::string path_ = support::OwnTestFile("line_trace", ".trace");
};

TEST_F(LineTrace, WhatTheWriterWritesTheReaderGivesBack) {
    {
        // The writer lives only inside this block, so it is destroyed before the file is read
        // back. With a start of 1'000'000 the open at 1'000'500 is 500 microseconds in, written as
        // 0.500.
        auto trace = Create(1'000'000);
        trace->Open("/dev/ttyUSB0", 1'000'500);
        // Only the speed is given, so the line reads "speed 600" without a format; the later 9600
        // with its own format is written with 7E2 after it.
        trace->Speed({.baud = 600}, 1'000'600);
        trace->Outputs({.dtr = true, .rts = false}, 1'000'700);
        trace->Inputs({.cts = true, .dsr = false, .ri = true, .dcd = true}, 1'000'800);
        trace->FromPc(0xDF, 1'016'667);
        trace->FromPhone({.byte = 0x31}, 1'033'334);
        trace->FromPhone({.byte = 0x00, .framing_error = true, .is_break = true}, 1'050'001);
        trace->Speed({.baud = 9600, .data_bits = 7, .stop_bits = 2, .parity = Parity::Even},
                     2'000'000);
        trace->Break(250'000, 2'100'000);
        // A line break inside a note would split it into two lines, and the second would not parse
        // as an event, so it is written as a question mark.
        trace->Note("a line\nwith a break", 2'200'000);
        trace->Close(3'000'000);
        EXPECT_EQ(trace->Failure(), "");
    }
    const std::vector<std::string> expected = {
        "0.500 open /dev/ttyUSB0",
        "0.600 speed 600",
        "0.700 modem dtr=1 rts=0",
        "0.800 modem-in cts=1 dsr=0 dcd=1 ri=1",
        "16.667 pc> DF",
        "33.334 <ph 31",
        "50.001 <ph 00 framing break",
        "1000.000 speed 9600 7E2",
        "1100.000 break 250.000",
        "1200.000 note a line?with a break",
        "2000.000 close",
    };
    EXPECT_EQ(Events(), expected);
    const std::string first = FileText(path_).substr(0, FileText(path_).find('\n'));
    // The start time differs on each run, so the header is matched by its shape and not by its
    // text.
    EXPECT_TRUE(std::regex_match(
        first,
        std::regex(R"(# etacs trace 1, started \d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ by test 1\.0)")))
        << first;

    const ParsedTrace parsed = ReadTraceFile(path_);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.events.size(), expected.size());
    using K = TraceEventKind;
    const std::vector<K> kinds = {K::Open,   K::Speed,     K::Outputs,   K::Inputs,
                                  K::FromPc, K::FromPhone, K::FromPhone, K::Speed,
                                  K::Break,  K::Note,      K::Close};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(parsed.events[i].kind, kinds[i]) << i;
        EXPECT_EQ(parsed.events[i].line, i + 2) << i;
    }
    EXPECT_EQ(parsed.events[4].c.byte, 0xDF);
    // 1'016'667 less the start of 1'000'000: the three decimals of a millisecond carry the time
    // through the file exact to the microsecond.
    EXPECT_EQ(parsed.events[4].at_us, 16'667);
    EXPECT_EQ(parsed.events[5].c.byte, 0x31);
    EXPECT_TRUE(parsed.events[6].c.framing_error);
    EXPECT_TRUE(parsed.events[6].c.is_break);
    EXPECT_FALSE(parsed.events[6].c.parity_error);
    // The file says only "speed 600"; the reader must fill in the same defaults as LineSettings
    // for the rest.
    EXPECT_EQ(parsed.events[1].settings, (LineSettings{.baud = 600}));
    EXPECT_EQ(parsed.events[7].settings,
              (LineSettings{.baud = 9600, .data_bits = 7, .stop_bits = 2, .parity = Parity::Even}));
}

TEST_F(LineTrace, TimesNeverGoBackAndTheFileIsTheOwnersAlone) {
    {
        // The path already holds foreign text with wider permissions, so the test shows that
        // Create replaces the content and also narrows the mode of an existing file. The temporary
        // stream closes at the end of this statement, before the permissions are set.
        std::ofstream(path_) << "someone else's text\n";
        std::filesystem::permissions(path_, std::filesystem::perms(0644));
        auto trace = Create(0);
        trace->FromPc(1, 5'000);
        // 4'000 lies before the 5'000 already written, so it is raised to 5'000 and appears as
        // 5.000. The order of the calls is kept, not the order of the times.
        trace->FromPhone({.byte = 2}, 4'000);  // taken in before the byte sent was logged
        trace->FromPc(3, 6'000);
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"5.000 pc> 01", "5.000 <ph 02", "6.000 pc> 03"}));
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The reader refuses a time that goes back, so an empty error also proves the times were held
    // in order.
    EXPECT_EQ(ReadTraceFile(path_).error, "");
}

TEST_F(LineTrace, AFileThatCannotBeWrittenIsSaidWithItsReason) {
    std::string error;
    EXPECT_FALSE(TraceWriter::Create("/nonexistent-folder/x.trace", 0, "test", error));
    EXPECT_EQ(error,
              "cannot write the trace /nonexistent-folder/x.trace: No such file or directory");
    // A full disk: the first line that fails is said, and nothing follows.
    if (std::filesystem::exists("/dev/full")) {
        // This device can be opened but fails each write for lack of space, so Create has to
        // notice that its first line did not get out, not just that the open worked.
        EXPECT_FALSE(TraceWriter::Create("/dev/full", 0, "test", error));
        EXPECT_EQ(error, "cannot write the trace /dev/full: No space left on device");
    }
}

TEST(TraceReader, TakesWhatTheFormatAllows) {
    // Each line bends the format in a permitted way: carriage returns, empty and indented comment
    // lines, a tab or several blanks between words, lower-case hex digits, modem signals in
    // another order, an open without a name, an empty note, and no line end after the last event.
    const ParsedTrace parsed = ParseTrace(
        "# etacs trace 1, started 2026-12-31T14:02:11Z by someone\r\n"
        "\n"
        "   # an indented comment\n"
        "0 open\n"
        "1.5 pc> df\r\n"
        "1.50049\t<ph   0A parity\n"
        "2 speed 4800 8O1\n"
        "3 modem rts=0 dtr=1\n"
        "4 modem-in ri=0 dcd=0 dsr=1 cts=1\n"
        "5 note\n"
        "5 close");
    ASSERT_EQ(parsed.error, "");
    // Eleven lines, of which the first three hold no event.
    ASSERT_EQ(parsed.events.size(), 8u);
    EXPECT_EQ(parsed.events[1].at_us, 1'500);
    EXPECT_EQ(parsed.events[1].c.byte, 0xDF);
    // 1.50049 ms is 1500.49 microseconds; the part below a microsecond is lost, which puts this
    // event at the same time as the one before it.
    EXPECT_EQ(parsed.events[2].at_us, 1'500);
    EXPECT_EQ(parsed.events[2].c.byte, 0x0A);
    EXPECT_TRUE(parsed.events[2].c.parity_error);
    EXPECT_EQ(parsed.events[3].settings.parity, Parity::Odd);
    // Empty lines and comments count too, so the eighth event reports the line where an editor
    // would show it.
    EXPECT_EQ(parsed.events[7].line, 11u);
}

TEST(TraceReader, RefusesWhatIsNotAnEventWithItsLine) {
    // Each pair is a text and the start of the error it must give. The first group breaks the
    // time: a sign, a point without digits after it, a second point, thirteen digits. Later ones
    // break the event: a byte that is not exactly two hex digits, an unknown or surplus word, a
    // signal that is missing, repeated or neither 0 nor 1.
    const std::pair<std::string, std::string> cases[] = {
        {"pc> DF", "line 1: no time"},
        {"-1 pc> DF", "line 1: no time"},
        {"1. pc> DF", "line 1: no time"},
        {"1.2.3 pc> DF", "line 1: no time"},
        {"1234567890123 pc> DF", "line 1: no time"},
        {"# ok\n1", "line 2: no event"},
        {"1 pc> D", "line 1: not an event"},
        {"1 pc> DFF", "line 1: not an event"},
        {"1 pc> GG", "line 1: not an event"},
        {"1 pc> DF framing", "line 1: not an event"},
        {"1 <ph DF noise", "line 1: not an event"},
        {"1 <ph", "line 1: not an event"},
        {"1 speed", "line 1: not an event"},
        {"1 speed fast", "line 1: not an event"},
        {"1 speed 4000001", "line 1: not an event"},
        {"1 speed 9600 9N1", "line 1: not an event"},
        {"1 speed 9600 8X1", "line 1: not an event"},
        {"1 speed 9600 8N1 extra", "line 1: not an event"},
        {"1 modem dtr=1", "line 1: not an event"},
        {"1 modem dtr=1 dtr=1", "line 1: not an event"},
        {"1 modem dtr=2 rts=1", "line 1: not an event"},
        {"1 modem-in cts=1 dsr=1 dcd=1 xx=1", "line 1: not an event"},
        {"1 close now", "line 1: not an event"},
        {"1 break", "line 1: not an event"},
        {"1 fly away", "line 1: not an event"},
        {"2 pc> 01\n1 pc> 02", "line 2: the time goes back"},
        {"1 note " + std::string(2000, 'x'), "line 1: longer than any event"},
    };
    for (const auto& [text, error] : cases) {
        const ParsedTrace parsed = ParseTrace(text);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the reader may add detail after it.
        EXPECT_EQ(parsed.error.rfind(error, 0), 0u) << text << " -> " << parsed.error;
        EXPECT_TRUE(parsed.events.empty()) << text;
    }
}

TEST(TraceReader, AFileThatIsNoTraceIsSaidSo) {
    EXPECT_EQ(ReadTraceFile("/nonexistent-folder/x.trace").error,
              "cannot read /nonexistent-folder/x.trace: No such file or directory");
    EXPECT_NE(ReadTraceFile("/").error.find("is not a trace file"), std::string::npos);
}

// The far end as a script of what the UART's calls do.
class FakeLine final : public SerialLine {
public:
    // The failure text decides the result: while it is set the open fails and the line stays
    // closed, and clearing it lets the next try succeed.
    bool Open() override { return open = !failure.empty() ? false : true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    std::string Failure() const override { return failure; }
    bool IsSilent() const override { return open && gone; }
    void Configure(const LineSettings& s) override { configured.push_back(s); }
    void SetModemOutputs(ModemOutputs) override {}
    ModemInputs GetModemInputs() override { return inputs; }
    void Transmit(std::uint8_t b, std::int64_t) override { sent.push_back(b); }
    // Hands out the waiting character once and then nothing until the test sets another; both time
    // arguments are ignored.
    std::optional<LineChar> Receive(std::int64_t, std::int64_t) override {
        std::optional<LineChar> c = incoming;
        incoming.reset();
        return c;
    }
    void SendBreak(std::int64_t, std::int64_t) override {}
    bool Service(std::int64_t) override { return false; }

    bool open = false;
    bool gone = false;
    std::string failure;
    ModemInputs inputs;
    std::optional<LineChar> incoming;
    std::vector<LineSettings> configured;
    std::vector<std::uint8_t> sent;
};

TEST_F(LineTrace, TheTracingLineWritesWhatCrossesAndPassesEverythingOn) {
    VirtualClock clock(0);
    auto trace = Create(0);
    auto inner = std::make_unique<FakeLine>();
    // The tracing line takes ownership in the next statement and leaves inner empty, so the
    // reference is taken first. It is valid as long as line lives.
    FakeLine& fake = *inner;
    TracingLine line(std::move(inner), "/dev/ttyUSB0", *trace, clock);

    fake.failure = "/dev/ttyUSB0: permission denied";
    EXPECT_FALSE(line.Open());
    // One millisecond later a second note would be stamped 1.000; the expected list has only the
    // one at 0.000.
    clock.Advance(1000);
    EXPECT_FALSE(line.Open());  // retried: said once
    EXPECT_EQ(line.Failure(), fake.failure);
    fake.failure.clear();
    ASSERT_TRUE(line.Open());
    line.Configure({.baud = 600});
    line.Configure({.baud = 600});                // nothing changed
    // Traced as "speed 600 7N1": the speed comes from the earlier call, the data bits from this
    // one.
    line.Configure({.baud = 0, .data_bits = 7});  // a divisor of 0 keeps the speed
    line.SetModemOutputs({.dtr = true, .rts = true});
    line.SetModemOutputs({.dtr = true, .rts = true});
    // The first reading is written although all inputs are low, since nothing was known before.
    // After that only a change is written, so dsr going high gives one line for two readings.
    EXPECT_EQ(line.GetModemInputs(), ModemInputs{});
    fake.inputs.dsr = true;
    EXPECT_TRUE(line.GetModemInputs().dsr);
    EXPECT_TRUE(line.GetModemInputs().dsr);
    clock.Advance(1000);
    // The clock stands at 2000 by now, yet the event is stamped 1.500: bytes take the time passed
    // with the call, while opening, closing and settings take the clock's.
    line.Transmit(0xDF, 1500);
    // A wait that brings no character leaves no event.
    EXPECT_FALSE(line.Receive(1600, 100));
    fake.incoming = LineChar{.byte = 0x31};
    EXPECT_EQ(line.Receive(1700, 100)->byte, 0x31);
    fake.gone = true;
    EXPECT_TRUE(line.IsSilent());
    fake.failure = "/dev/ttyUSB0 has gone away";
    // The reason is in place before the line is closed, and the two calls together leave one note
    // with it and one close event.
    line.Close();
    line.Close();
    // A new open says everything again.
    fake.failure.clear();
    fake.gone = false;
    ASSERT_TRUE(line.Open());
    line.Configure({.baud = 600});
    EXPECT_EQ(fake.sent, std::vector<std::uint8_t>{0xDF});
    // Three calls before the close and one after. The repeated setting is among them: leaving it
    // out of the trace must not keep it from the wrapped line.
    EXPECT_EQ(fake.configured.size(), 4u);

    // The writer is still alive here, so its lines must reach the file as they are written and not
    // only when it is destroyed.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "0.000 note /dev/ttyUSB0: permission denied",
                            "1.000 open /dev/ttyUSB0",
                            "1.000 speed 600",
                            "1.000 speed 600 7N1",
                            "1.000 modem dtr=1 rts=1",
                            "1.000 modem-in cts=0 dsr=0 dcd=0 ri=0",
                            "1.000 modem-in cts=0 dsr=1 dcd=0 ri=0",
                            "1.500 pc> DF",
                            "1.700 <ph 31",
                            "2.000 note /dev/ttyUSB0 has gone away",
                            "2.000 close",
                            "2.000 open /dev/ttyUSB0",
                            "2.000 speed 600",
                        }));
}

}  // namespace
}  // namespace etacs::platform
