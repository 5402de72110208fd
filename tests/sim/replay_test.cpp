// A trace replayed as the telephone, without a pty: what it sends and when,
// what it waits for, and where it says a program parted from the trace.

#include "Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EventSource.h"
#include "platform/TraceReader.h"

namespace etacs::phonesim {
namespace {

// Times in the trace are ms; the replay's clock runs in us, here from 1 s.
constexpr const char* kRead =
    "# etacs trace 1, started 2026-12-31T14:02:11Z by test\n"  // 1
    "100.000 open /dev/pts/1\n"                                // 2
    "100.000 speed 600\n"                                      // 3
    "110.000 <ph 44\n"                                         // 4
    "120.000 <ph 30\n"                                         // 5
    "500.000 pc> DF\n"                                         // 6
    "501.000 pc> DF\n"                                         // 7
    "520.000 <ph 31\n"                                         // 8
    "521.000 <ph 24\n"                                         // 9
    "600.000 pc> AB\n"                                         // 10
    "610.000 <ph 0D\n"                                         // 11
    "700.000 close\n";                                         // 12

class ReplayTest : public ::testing::Test {
protected:
    Replay& Load(const std::string& text) {
        const platform::ParsedTrace parsed = platform::ParseTrace(text);
        EXPECT_EQ(parsed.error, "");
        replay_ = std::make_unique<Replay>(parsed.events, "T",
                                           [this](const std::string& r) { reports_.push_back(r); });
        return *replay_;
    }
    // Everything the replay gives by now_us.
    std::vector<std::uint8_t> Take(std::int64_t now_us) {
        std::vector<std::uint8_t> out;
        while (std::optional<std::uint8_t> b = replay_->TakeOutput(now_us, 600)) out.push_back(*b);
        return out;
    }
    void Send(std::initializer_list<std::uint8_t> bytes, std::int64_t now_us) {
        for (std::uint8_t b : bytes) replay_->FromPc(b, 600, now_us);
    }

    std::unique_ptr<Replay> replay_;
    std::vector<std::string> reports_;
};

using Bytes = std::vector<std::uint8_t>;

TEST_F(ReplayTest, AnswersAtTheDistancesOfTheTraceAndOnlyAfterWhatCameBefore) {
    Replay& r = Load(kRead);
    ASSERT_EQ(r.Refusal(), "");
    EXPECT_EQ(r.NextDueUs(), platform::kNever);  // nothing before the program opens
    r.Connect(1'000'000);
    // Unasked: at the distance from the open.
    EXPECT_EQ(r.NextDueUs(), 1'010'000);
    EXPECT_EQ(Take(1'009'999), Bytes{});
    EXPECT_EQ(Take(1'010'000), Bytes{0x44});
    EXPECT_EQ(Take(1'020'000), Bytes{0x30});
    // Whatever the time, the answer waits for both of the PC's bytes.
    EXPECT_EQ(r.NextDueUs(), platform::kNever);
    Send({0xDF}, 5'000'000);
    EXPECT_EQ(Take(9'000'000), Bytes{});
    Send({0xDF}, 9'000'000);
    // 19 ms after the last of them, and the next 1 ms later, as recorded.
    EXPECT_EQ(r.NextDueUs(), 9'019'000);
    EXPECT_EQ(Take(9'019'000), Bytes{0x31});
    EXPECT_EQ(r.NextDueUs(), 9'020'000);
    EXPECT_EQ(Take(9'020'000), Bytes{0x24});
    Send({0xAB}, 9'100'000);
    EXPECT_EQ(Take(9'110'000), Bytes{0x0D});
    EXPECT_FALSE(r.Finished());
    r.Disconnect(9'200'000);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Status(), 0);
    EXPECT_EQ(r.Unfinished(9'200'000), "");
    EXPECT_EQ(reports_, (std::vector<std::string>{
                            "the program sent what T has: 3 bytes, and was sent 5 in 1 session"}));
}

TEST_F(ReplayTest, WhatTheProgramHasAlreadyAnsweredGoesOutAtOnce) {
    Replay& r = Load(kRead);
    r.Connect(0);
    // The program does not wait for the display: it is late, so it goes
    // now, in its order, and the answer keeps its distance.
    Send({0xDF, 0xDF}, 1'000);
    EXPECT_EQ(r.NextDueUs(), 0);
    EXPECT_EQ(Take(1'000), (Bytes{0x44, 0x30}));
    EXPECT_EQ(Take(19'999), Bytes{});
    EXPECT_EQ(Take(20'000), Bytes{0x31});
    Send({0xAB}, 20'000);
    EXPECT_EQ(Take(20'000), Bytes{0x24});
}

TEST_F(ReplayTest, TheFirstPartingIsSaidWhereItIsAndThenTheReplayIsSilent) {
    struct Case {
        const char* name;
        std::function<void(Replay&)> run;
        std::string report;
    };
    const Case cases[] = {
        {"a changed byte",
         [this](Replay&) {
             Send({0xDF}, 2'000'000);
             Send({0xDE}, 2'001'234);
         },
         "the program sent DE at 2001.234 ms where the trace has DF at 501.000 ms (line 7 of T)"},
        {"a byte too many",
         [this](Replay&) {
             Send({0xDF, 0xDF, 0xAB}, 2'000'000);
             Send({0xAB}, 2'500'000);
         },
         "the program sent AB at 2500.000 ms where the trace has no more from the PC before "
         "line 12 of T"},
        {"letting go too early",
         [this](Replay& r) {
             Send({0xDF}, 2'000'000);
             r.Disconnect(3'000'000);
             r.Connect(4'000'000);
         },
         "the program let go of the line at 3000.000 ms where the trace has DF at 501.000 ms "
         "(line 7 of T)"},
    };
    for (const Case& c : cases) {
        reports_.clear();
        Replay& r = Load(kRead);
        r.Connect(1'000'000);
        c.run(r);
        ASSERT_EQ(reports_.size(), 1u) << c.name;
        EXPECT_EQ(reports_[0], c.report) << c.name;
        // Silent from then on, and said only once.
        Send({0xDF, 0xDF, 0xAB}, 5'000'000);
        EXPECT_EQ(Take(9'000'000), Bytes{}) << c.name;
        EXPECT_EQ(r.NextDueUs(), platform::kNever) << c.name;
        EXPECT_EQ(reports_.size(), 1u) << c.name;
        EXPECT_FALSE(r.Finished()) << c.name << ": ends when the program lets go";
        r.Disconnect(9'000'000);
        EXPECT_TRUE(r.Finished()) << c.name;
        EXPECT_EQ(r.Status(), 1) << c.name;
    }
}

TEST_F(ReplayTest, EachOpenPlaysTheNextSessionAndEmptyOnesAreLeftOut) {
    Replay& r = Load(
        "10 pc> 01\n"  // before any open: a session from the start
        "15 <ph 02\n"
        "20 close\n"
        "30 open x\n"  // nothing crossed: nothing to play
        "31 close\n"
        "40 open x\n"
        "45 <ph 03\n"
        "50 pc> 04\n"
        "51 <ph 05\n");
    ASSERT_EQ(r.Refusal(), "");
    r.Connect(1'000'000);
    EXPECT_EQ(Take(2'000'000), Bytes{});
    Send({0x01}, 2'000'000);
    EXPECT_EQ(Take(2'005'000), Bytes{0x02});
    r.Disconnect(2'100'000);
    EXPECT_FALSE(r.Finished());
    EXPECT_EQ(r.Unfinished(2'200'000),
              "stopped at 2200.000 ms before the end of T: the program has not opened the line "
              "for the session on line 6");
    r.Connect(3'000'000);
    EXPECT_EQ(Take(3'005'000), Bytes{0x03});
    EXPECT_EQ(r.Unfinished(3'100'000),
              "stopped at 3100.000 ms before the end of T: the trace has 04 at 50.000 ms (line 8 "
              "of T) next");
    Send({0x04}, 3'100'000);
    EXPECT_EQ(r.Unfinished(3'100'000),
              "stopped at 3100.000 ms before the end of T: the program has not let go of the "
              "line, where the trace's session ends (line 9)");
    EXPECT_EQ(Take(3'101'000), Bytes{0x05});
    r.Disconnect(3'200'000);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Status(), 0);
    EXPECT_EQ(reports_.back(),
              "the program sent what T has: 2 bytes, and was sent 3 in 2 sessions");
}

TEST_F(ReplayTest, ATraceThatCannotBePlayedIsRefused) {
    EXPECT_EQ(Load("1 open a\n2 pc> 01\n3 open b\n4 close\n").Refusal(),
              "line 3 of T opens a line while the one opened on line 1 is open: a replay plays "
              "one line at a time");
    EXPECT_EQ(Load("# nothing\n1 open a\n2 speed 600\n3 close\n").Refusal(),
              "T holds no byte from either side");
    // Stopped before the program came at all.
    Replay& r = Load(kRead);
    EXPECT_EQ(r.Status(), 1);
    EXPECT_FALSE(r.Finished());
}

}  // namespace
}  // namespace etacs::phonesim
