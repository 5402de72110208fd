// Esc, or a click on its box, stops a long exchange after the frame in
// flight: the link leaves test mode as after a failed frame, both ends back
// at 600 baud, the editor's data as they were, and a box that says what
// was done; the next exchange works. Esc typed before the exchange began
// stops nothing, and another key typed during one is dropped.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "sim/ShortNumber.h"

namespace etacs::e2e {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kF2 = 60;
// Leaving test mode after the data: 9 + 9 + 45 ticks.
constexpr std::int64_t kClosingPauseMs = 3600;
// Leaving test mode: the end of block, then CLR and the leave command.
const std::vector<std::uint8_t> kLeave = {0xBD, 0xE0, 0x63};

constexpr int kShortNumbers = 60;

using Op = Operation;

class StopTest : public E2eTest {
protected:
    StopTest() { HoldShortNumbers(kShortNumbers); }
    app::ServiceApp& App() { return *program->App(); }
    bool Shown(const std::string& text) {
        return script->ScreenText().find(text) != std::string::npos;
    }
    bool AtRest() {
        return com1 && com1->PcBaud() == 600 && com1->Phone().Baud() == 600 &&
               !com1->Phone().InTestMode();
    }
    std::string Text(const std::string& name) {
        std::ifstream in(Work() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The name at a short-number position as a telephone holds it; empty
    // for none.
    static std::string NameAt(const sim::Memory& held, int position) {
        const auto it = held.short_numbers.find(position);
        if (it == held.short_numbers.end()) return {};
        const auto record = sim::DecodeShortNumber(it->second);
        return record ? record->name : "?";
    }
    // Positions 1.. of the sixty from the first whose name does not begin
    // with name: how many of them begin with it.
    static int Leading(const sim::Memory& held, const std::string& name) {
        int n = 0;
        while (n < kShortNumbers && NameAt(held, n + 1).rfind(name, 0) == 0) ++n;
        return n;
    }
};

std::string Row(const std::string& text) {
    return text + std::string(28 - text.size(), ' ');
}

struct Case {
    const char* what;
    Op op;
    const char* under_way;  // the exchange's data are crossing
    // The stop box's rows; the standard-error line is their words.
    std::vector<std::string> rows;
    std::string line;
    // What the run left once the exchange done again after the stop ended.
    std::function<void()> check;
    // What the telephone held when the stop box showed.
    std::function<void(const sim::Memory&)> at_stop = [](const sim::Memory&) {};
};

TEST_F(StopTest, EscStopsEachExchangeAfterTheFrameInFlight) {
    std::string file;
    for (int position = 1; position <= kShortNumbers; ++position)
        file += std::to_string(position) + " KEPT 4711\r\n";
    const char* bar_under_way = "\xDB\xDB\xB0";  // a tenth of the bar
    defs::DataImage last;                        // the image at the end
    const Case cases[] = {
        {"read",
         Op::Read,
         "Reading Country Data",
         {"Stopped: nothing read; the", "editor's data are as they", "were"},
         "Stopped: nothing read; the editor's data are as they were",
         [&] { EXPECT_EQ(last.CustomerData, memory.customer); }},
        {"compare",
         Op::Compare,
         " 100%",
         {"Stopped: nothing compared"},
         "Stopped: nothing compared",
         [] {}},
        {"program",
         Op::Program,
         "Writing Country Data 1",
         {"Stopped: Country Data 1 and", "Country Data 2 not", "programmed; program the",
          "telephone again"},
         "Stopped: Country Data 1 and Country Data 2 not programmed; program the telephone "
         "again",
         [&] {
             EXPECT_EQ(memory_after.customer, last.CustomerData);
             EXPECT_EQ(memory_after.country[0], last.CountryData[0]);
         }},
        {"short-number save",
         Op::ShortNumberSave,
         "10 short numbers",
         {"Stopped: nothing saved to", "SHORTNO1.TXT"},
         "Stopped: nothing saved to SHORTNO1.TXT",
         [this] { EXPECT_NE(Text("SHORTNO1.TXT").find(" OFFICE"), std::string::npos); }},
        {"short-number write",
         Op::ShortNumberWrite,
         bar_under_way,
         {"Stopped: 8 of 60 short", "numbers written; write the", "file again"},
         "Stopped: 8 of 60 short numbers written; write the file again",
         [this] { EXPECT_EQ(Leading(memory_after, "KEPT"), kShortNumbers); },
         // The eight the box counts, and none after them.
         [](const sim::Memory& held) {
             EXPECT_EQ(Leading(held, "KEPT"), 8);
             EXPECT_EQ(NameAt(held, 9).rfind("OFFICE", 0), 0u);
         }},
        {"short-number clear",
         Op::ShortNumberClear,
         bar_under_way,
         {"Stopped: 23 of 199 short", "numbers cleared; clear them", "again"},
         "Stopped: 23 of 199 short numbers cleared; clear them again",
         [this] {
             for (int position = 1; position <= kShortNumbers; ++position)
                 EXPECT_EQ(NameAt(memory_after, position).find("OFFICE"), std::string::npos)
                     << position;
         },
         [](const sim::Memory& held) {
             for (int position = 1; position <= 23; ++position)
                 EXPECT_EQ(NameAt(held, position).find("OFFICE"), std::string::npos) << position;
             EXPECT_EQ(NameAt(held, 24).rfind("OFFICE", 0), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        from_pc.clear();
        Start({"/c1"});
        std::ofstream(Work() / "SHORTNO1.TXT", std::ios::binary) << file;
        defs::DataImage before, after;
        std::vector<std::string> rows;
        bool rest = false;
        std::size_t sent_before_stop = 0;
        script->When("CUSTOMER DATA", [&] {
            before = App().Image;
            StartOperation(c.op);
        });
        AnswerQuestions(c.op);
        script->When(c.under_way, [&] { Key(kEsc); });
        script->When("Stopped:", [&] {
            rows = ErrorBoxRows();
            sent_before_stop = from_pc.size();
            c.at_stop(com1->Phone().Mem());
            Keys(" ");
        });
        std::string status;
        script->WhenGone(" ERROR ", [&] {
            after = App().Image;
            status = script->StatusRow();
        });
        // Again, once the telephone has had its pause: it works.
        script->After(kClosingPauseMs, [&] {
            rest = AtRest();
            StartOperation(c.op);
        });
        AnswerQuestions(c.op);
        script->When("Please wait... ", [] {});
        if (c.op == Op::Compare) {
            script->When("Press Any Key", [this] { Keys(" "); });
            // The editor's data are not the telephone's: the compare lists
            // them once its box has closed.
            script->When(" DIFFERENCES ", [this] { Key(kEsc); });
        }
        script->WhenGone("Please wait... ", [&] {
            last = App().Image;
            AltKey('X');
        });
        EXPECT_EQ(RunProgram(), 0);
        std::vector<std::string> expected;
        for (const std::string& row : c.rows) expected.push_back(Row(row));
        while (expected.size() < 4) expected.push_back(Row(""));
        EXPECT_EQ(rows, expected);
        // The stop, and no error after it.
        ASSERT_EQ(errors_shown.size(), 1u);
        EXPECT_EQ(errors_shown[0], c.line);
        EXPECT_TRUE(rest) << "not out of test mode at 600 baud";
        // The status line tells of the stop, not of a failure.
        EXPECT_NE(status.find(" stopped"), std::string::npos) << status;
        EXPECT_EQ(status.find("failed"), std::string::npos) << status;
        // Test mode is left as after a frame that failed, once the stop
        // shows: its bytes go out on the clock behind the box.
        ASSERT_GE(from_pc.size(), sent_before_stop + kLeave.size());
        const auto stop_end = from_pc.begin() + static_cast<std::ptrdiff_t>(sent_before_stop);
        EXPECT_EQ(std::vector<std::uint8_t>(stop_end, stop_end + 3), kLeave);
        EXPECT_EQ(after.CustomerData, before.CustomerData);
        EXPECT_EQ(after.CountryData, before.CountryData);
        EXPECT_EQ(after.RadioParameters, before.RadioParameters);
        c.check();
    }
}

// What was typed before the read began asks for nothing, not even an Esc;
// a key other than Esc during it is dropped, never typed into the editor
// afterwards; a click on the box stops it as Esc does.
TEST_F(StopTest, OnlyEscOrAClickOnTheBoxDuringTheExchangeStopsIt) {
    Start({"/c1"});
    bool first_read = false, second_read = false;
    std::vector<std::string> rows;
    script->When("CUSTOMER DATA", [this] {
        Key(0, kF2);
        Key(kEsc);
    });
    script->When("Reading Country Data", [this] { Keys("N"); });
    script->WhenGone("Please wait... ", [&] { first_read = !Shown(" ERROR "); });
    // Another read, once the telephone has had its pause: a click on the
    // box stops it.
    script->After(kClosingPauseMs, [&] {
        // The "Y" of Country 1 on (A) in the editor: the N was not typed.
        second_read = App().Image.CustomerData == memory.customer;
        Key(0, kF2);
    });
    script->When("Reading Country Data", [this] { Press(10, 19); });
    script->When("Stopped:", [&] {
        Release();
        rows = ErrorBoxRows();
        Keys(" ");
    });
    script->WhenGone(" ERROR ", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(first_read) << "the Esc typed ahead stopped the read";
    EXPECT_TRUE(second_read) << "a key typed during the read reached the editor";
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Row("Stopped: nothing read; the"));
    EXPECT_EQ(errors_shown.size(), 1u);
}

}  // namespace
}  // namespace etacs::e2e
