// The service exchanges as a technician runs them from the menus against
// the simulated telephone: read, program, compare and the ESN, their edge
// cases, and every way the telephone can fail each of them.

#include <algorithm>
#include <functional>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "sim/Memory.h"

namespace etacs::e2e {
namespace {

class ExchangesTest : public E2eTest {
protected:
    app::ServiceApp& App() { return *program->App(); }
    // Both ends of the cable back at the resting speed.
    bool AtRest() { return com1 && com1->PcBaud() == 600 && com1->Phone().Baud() == 600; }
    // Leaving test mode, 9 + 9 + 45 ticks: the result shows before it, the
    // port rests after it, with the program left alone meanwhile.
    static constexpr std::int64_t kClosingPauseMs = 3600;
    // The editor again after an exchange: a look at once, then leave once
    // the pause is over, both ends at rest by then.
    void ThenEditorAtRest(std::function<void()> look, std::string what = {}) {
        script->When("CUSTOMER DATA", look);
        script->After(kClosingPauseMs, [this, what] {
            EXPECT_TRUE(AtRest()) << what;
            AltKey('X');
        });
    }

    void Read() { Key(0, scan::F2); }
    void Compare() { Key(0, scan::F4); }
    // The step that answers the confirmation; the step before chose F3.
    void Confirmed() {
        script->When("Program mobile telephone!", [this] { Keys("y"); });
    }
    // A compare that failed lists what differs once its box has closed.
    void ThenCloseDifferences() {
        script->When(" DIFFERENCES ", [this] { Keys("\x1B"); });
    }
    // The editor's first page again after an operation: look, then leave.
    void ThenEditor(std::function<void()> look) {
        script->When("CUSTOMER DATA", [this, look] {
            look();
            AltKey('X');
        });
    }
};

TEST_F(ExchangesTest, AReadMakesTheImageTheTelephonesAndACompareThenMatches) {
    Start({"/c1"});
    defs::DataImage read;
    bool shown_before_the_pause = false;
    bool rest_after_read = false;
    Look customer, country;
    script->When("CUSTOMER DATA", [&] { Read(); });
    script->When("Reading ", [] {});
    script->When("CUSTOMER DATA", [&] {
        read = App().Image;
        shown_before_the_pause = App().PausePending() && com1->PcBaud() == 9600;
    });
    script->After(kClosingPauseMs, [&] {
        rest_after_read = AtRest();
        Compare();
    });
    script->When("Press Any Key", [&] {
        customer = Shown("Customer Data match");
        country = Shown("Country Data match");
        Keys(" ");
    });
    ThenEditor([] {});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(read.CustomerData, memory.customer);
    // Records 0 and 1 are in use in the telephone; 2 and 3 did not come.
    EXPECT_EQ(read.CountryData[0], memory.country[0]);
    EXPECT_EQ(read.CountryData[1], memory.country[1]);
    for (std::size_t k : {2u, 3u}) {
        std::array<std::uint8_t, 138> expected{};
        expected[0] = static_cast<std::uint8_t>(k);
        EXPECT_EQ(read.CountryData[k], expected) << k;
    }
    EXPECT_TRUE(shown_before_the_pause);
    EXPECT_TRUE(rest_after_read);
    EXPECT_TRUE(customer);
    EXPECT_TRUE(country);
}

// The result shows as soon as the last frame is acknowledged: the telephone
// is still owed the leave sequence (the settle waits, the end of block, the
// leave command and the closing pause), which goes out afterwards; whatever
// uses the link next waits for what remains of it, so the bytes go out as
// they would after the whole sequence, and the program's end waits for it
// too.
TEST_F(ExchangesTest, TheResultShowsAtTheLastFrameAndWhatComesNextWaitsForTheLeaveSequence) {
    constexpr std::uint8_t kAcknowledge = 0xBB, kEndOfBlock = 0xBD, kClear = 0xE0, kLeave = 0x63,
                           kTestModeRequest = 0xDF;
    // 45 tick changes: 44 to 45 tick periods of 54.9 ms, less the time the
    // leave command itself takes on the line at 9600 baud.
    constexpr std::int64_t kPauseAtLeastUs = 44 * 54'925 - 2'000;
    constexpr std::int64_t kPauseAtMostUs = 45 * 54'925 + 20'000;
    // Each settle wait: 9 tick changes.
    constexpr std::int64_t kSettleAtLeastUs = 8 * 54'925;
    struct Case {
        const char* what;
        bool then_compare;  // or the end of the program
    };
    for (const Case& c : {Case{"a compare next", true}, Case{"the end next", false}}) {
        from_pc.clear();
        from_pc_us.clear();
        Start({"/c1"});
        std::int64_t shown_us = -1;
        std::size_t shown_at = 0;
        script->When("CUSTOMER DATA", [&] { Read(); });
        script->When("Reading ", [] {});
        script->When("CUSTOMER DATA", [&] {
            shown_us = clock.NowUs();
            shown_at = from_pc.size();
            if (c.then_compare)
                Compare();
            else
                AltKey('X');
        });
        if (c.then_compare) {
            script->When("Press Any Key", [&] { Keys(" "); });
            ThenEditorAtRest([] {}, c.what);
        }
        EXPECT_EQ(RunProgram(), 0) << c.what;
        ASSERT_GT(shown_at, 0u) << c.what;
        ASSERT_EQ(from_pc[shown_at - 1], kAcknowledge) << c.what << ": the last frame's";
        const std::int64_t acknowledged_us = from_pc_us[shown_at - 1];
        // The script looks every 20 ms and acts 100 ms after it saw.
        EXPECT_LT(shown_us - acknowledged_us, 200'000) << c.what << ": the result waited";
        ASSERT_GE(from_pc.size(), shown_at + 3) << c.what << ": the leave sequence";
        EXPECT_EQ(from_pc[shown_at], kEndOfBlock) << c.what;
        EXPECT_EQ(from_pc[shown_at + 1], kClear) << c.what;
        EXPECT_EQ(from_pc[shown_at + 2], kLeave) << c.what;
        EXPECT_GE(from_pc_us[shown_at] - acknowledged_us, kSettleAtLeastUs) << c.what;
        EXPECT_GE(from_pc_us[shown_at + 1] - from_pc_us[shown_at], kSettleAtLeastUs) << c.what;
        const std::size_t leave_at = shown_at + 3;
        const std::int64_t left_us = from_pc_us[leave_at - 1];
        if (c.then_compare) {
            ASSERT_GT(from_pc.size(), leave_at) << c.what;
            EXPECT_EQ(from_pc[leave_at], kTestModeRequest) << c.what;
            const std::int64_t next_us = from_pc_us[leave_at];
            EXPECT_GE(next_us - left_us, kPauseAtLeastUs) << c.what;
            EXPECT_LE(next_us - left_us, kPauseAtMostUs) << c.what;
        } else {
            EXPECT_EQ(from_pc.size(), leave_at) << c.what;
            EXPECT_GE(clock.NowUs() - left_us, kPauseAtLeastUs) << c.what << ": ended early";
        }
    }
}

TEST_F(ExchangesTest, ACustomerByteChangedInTheEditorFailsTheCompare) {
    Start({"/c1"});
    Look failed, country;
    script->When("CUSTOMER DATA", [&] { Read(); });
    script->When("Reading ", [] {});
    // The first field: record 1's second mark, read as N; Y changes it.
    script->When("CUSTOMER DATA", [&] {
        Key(0, scan::Right);  // the next field
        Keys("y");
    });
    script->After(200, [&] { Compare(); });
    script->When("Press Any Key", [&] {
        failed = Shown("Customer Data failed");
        country = Shown("Country Data match");
        Keys(" ");
    });
    ThenCloseDifferences();
    ThenEditor([] {});
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(country);
}

TEST_F(ExchangesTest, ProgrammingMakesTheTelephoneTheImageSendingOnlyTheRecordsInUse) {
    Start({"/c1"});
    defs::DataImage image;
    Look box;
    script->When("CUSTOMER DATA", [&] {
        image = App().Image;  // the shipped configuration: records 1 and 2 in use
        Key(0, scan::F3);
    });
    Confirmed();
    script->When("Writing Country Data 2", [&] { box = Shown("to the mobile telephone."); });
    ThenEditorAtRest([] {});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(box);
    ASSERT_TRUE(image.CountryRecordInUse(0) && image.CountryRecordInUse(1));
    ASSERT_FALSE(image.CountryRecordInUse(2) || image.CountryRecordInUse(3));
    EXPECT_EQ(memory_after.customer, image.CustomerData);
    EXPECT_EQ(memory_after.country[0], image.CountryData[0]);
    EXPECT_EQ(memory_after.country[1], image.CountryData[1]);
    EXPECT_EQ(memory_after.country[2], memory.country[2]) << "a record not in use was sent";
    EXPECT_EQ(memory_after.country[3], memory.country[3]) << "a record not in use was sent";
    EXPECT_EQ(memory_after.radio, memory.radio);
}

TEST_F(ExchangesTest, NoEscOrTheExitShortcutToTheConfirmationSendNothing) {
    Start({"/c1"});
    int asked = 0;
    auto refuse = [&](std::function<void()> answer) {
        script->When("CUSTOMER DATA", [&] { Key(0, scan::F3); });
        script->When("Program mobile telephone!", [&, answer] {
            ++asked;
            answer();
        });
    };
    refuse([&] { Keys("n"); });
    refuse([&] { Key(kEsc); });
    refuse([&] { AltKey('X'); });  // answers no and ends the program
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(from_pc.empty()) << from_pc.size() << " bytes went to the telephone";
    EXPECT_EQ(memory_after, memory);
}

TEST_F(ExchangesTest, RecordsComeInTheirPlacesWhateverTheOrderAndTheRestStayEmpty) {
    faults.country_records = {2, 0, 7};  // 7: no place in the image
    Start({"/c1"});
    defs::DataImage read;
    script->When("CUSTOMER DATA", [&] { Read(); });
    script->When("Reading ", [] {});
    ThenEditor([&] { read = App().Image; });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(read.CountryData[0], memory.country[0]);
    auto two = memory.country[2];
    two[0] = 2;
    EXPECT_EQ(read.CountryData[2], two);
    for (std::size_t k : {1u, 3u}) {
        std::array<std::uint8_t, 138> expected{};
        expected[0] = static_cast<std::uint8_t>(k);
        EXPECT_EQ(read.CountryData[k], expected) << k;
    }
}

TEST_F(ExchangesTest, AReadIsAllOrNothing) {
    struct Case {
        const char* what;
        std::function<void(sim::Faults&)> set;
    };
    const Case cases[] = {
        // The customer data's one frame is good; the country data's second
        // frame is not.
        {"receive error after good customer data",
         [](sim::Faults& f) { f.bad_checksum_frame = 2; }},
        // Five records: more than the read can hold.
        {"more country data than the buffer holds",
         [](sim::Faults& f) {
             f.country_records = {0, 1, 2, 3, 0};
         }},
    };
    for (const Case& c : cases) {
        faults = {};
        c.set(faults);
        Start({"/c1"});
        defs::DataImage before, after;
        Look reported;
        script->When("CUSTOMER DATA", [&] {
            before = App().Image;
            Read();
        });
        script->When("Receive error.", [&] {
            reported = Shown("WORKING");  // over the reading box
            Keys(" ");
        });
        ThenEditorAtRest([&] { after = App().Image; }, c.what);
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_TRUE(reported) << c.what;
        EXPECT_EQ(after.CustomerData, before.CustomerData) << c.what;
        EXPECT_EQ(after.CountryData, before.CountryData) << c.what;
    }
}

// What an earlier exchange left in the handset display is no answer to
// the next request: a telephone that stops answering, or answers off by
// one place, is not taken for one that entered test mode.
TEST_F(ExchangesTest, TestInputLeftFromTheLastExchangeIsNoAnswer) {
    const struct {
        const char* what;
        void (*fail)(sim::Faults&);
    } cases[] = {
        {"silent since", [](sim::Faults& f) { f.silent = true; }},
        {"test text shifted since", [](sim::Faults& f) { f.shifted_test_text = true; }},
    };
    for (const auto& c : cases) {
        faults = {};
        Start({"/c1"});
        Look first_read;
        bool stale = false;
        script->When("CUSTOMER DATA", [&] { Read(); });
        script->When("Reading ", [] {});
        script->When("CUSTOMER DATA", [&] { first_read = !Shown(" ERROR "); });
        script->After(kClosingPauseMs, [&] {
            stale = App().TextLine.substr(13) == "TEST INPUT";
            c.fail(com1->Phone().FaultSwitches());
            Read();
        });
        script->When("No response from the", [&] { Keys(" "); });
        ThenEditor([] {});
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_TRUE(first_read) << c.what;
        EXPECT_TRUE(stale) << c.what << ": the case needs the text left from the first read";
    }
}

TEST_F(ExchangesTest, WithoutAPortEveryExchangeSaysNoResponse) {
    env["ETACS_COM1"] = "none";
    Start({"/c1"});
    script->When("Unable to open Comport.", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { Read(); });
    script->When("No response from the", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] { AltKey('N'); });
    script->When("No response from the", [&] { Keys(" "); });
    ThenEditor([] {});
    EXPECT_EQ(RunProgram(), 0);
}

TEST_F(ExchangesTest, OneRecordSentWhileTheImageHasTwoInUseFailsTheCountryCompare) {
    faults.country_records = {0};
    Start({"/c1"});
    Look failed;
    script->When("CUSTOMER DATA", [&] {
        App().Image.CountryData[0] = memory.country[0];
        Compare();
    });
    script->When("Press Any Key", [&] {
        failed = Shown("Country Data failed");
        Keys(" ");
    });
    ThenCloseDifferences();
    ThenEditor([] {});
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(failed);
}

TEST_F(ExchangesTest, RadioParametersAreReadAndProgrammedInTestModeOnly) {
    Start({"/c1", "/T"});
    defs::DataImage read;
    script->When("CUSTOMER DATA", [&] { AltKey('G'); });
    script->When("Reading Radio Parameters", [] {});
    script->When("CUSTOMER DATA", [&] {
        read = App().Image;
        App().Image.RadioParameters[162] ^= 0xFF;
        AltKey('W');
    });
    script->When("Program radio parameters!", [&] { Keys("y"); });
    script->When("Writing Radio Parameters", [] {});
    ThenEditor([] {});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(read.RadioParameters, memory.radio);
    auto expected = memory.radio;
    expected[162] ^= 0xFF;
    EXPECT_EQ(memory_after.radio, expected);
    EXPECT_EQ(memory_after.customer, memory.customer) << "only the radio parameters are sent";
}

TEST_F(ExchangesTest, TheEsnIsShownInDecimalAndHexadecimal) {
    memory.esn = {0x8A, 0x12, 0x3B, 0xC4};
    Start({"/c1"});
    Look dec, hex, title;
    script->When("CUSTOMER DATA", [&] { AltKey('N'); });
    script->When("Press Any Key", [&] {
        title = Shown("The ESN in the telephone is");
        dec = Shown("Dec. : 13/80/11/94948");
        hex = Shown("Hex. : 8A123BC4");
        Keys(" ");
    });
    ThenEditor([&] { EXPECT_TRUE(AtRest()); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(title);
    EXPECT_TRUE(dec);
    EXPECT_TRUE(hex);
}

TEST_F(ExchangesTest, AnEsnAnswerThatDoesNotComeIsAReceiveErrorAndEndsTheExchange) {
    faults.esn_silent_at = 1;  // no echo of the ESN command
    Start({"/c1"});
    bool reported = false;
    script->When("CUSTOMER DATA", [&] { AltKey('N'); });
    script->When("Receive error.", [&] {
        reported = true;
        Keys(" ");
    });
    ThenEditor([&] { EXPECT_TRUE(AtRest()); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(reported);
    const auto esn = std::find(from_pc.begin(), from_pc.end(), 0x4D);
    ASSERT_NE(esn, from_pc.end());
    EXPECT_EQ(std::find(esn, from_pc.end(), 0x2F), from_pc.end()) << "a digit was asked for";
    // The closing bytes and the end of the test mode still went out.
    const std::uint8_t closing[] = {0x00, 0x00};
    EXPECT_NE(std::search(esn, from_pc.end(), std::begin(closing), std::end(closing)),
              from_pc.end());
    EXPECT_EQ(from_pc.back(), 0x63) << "the test mode was not left";
}

// Stray bytes on the line shift every answer after them: the ESN they
// would make is never shown, only a receive error, and the exchange still
// ends as after a missing answer. Noise before the echo of the command is
// dropped by the wait for the echo, and the ESN comes as it is.
TEST_F(ExchangesTest, StrayBytesAmongTheEsnAnswersAreAReceiveErrorNeverAnEsn) {
    memory.esn = {0x8A, 0x12, 0x3B, 0xC4};
    const std::vector<std::vector<std::uint8_t>> noise = {
        {0x05},
        {0x8A},
        {0x01, 0x02, 0x03},
        {0xFF},
        {0x3B, 0x09, 0xC4, 0x00, 0x12, 0x07, 0x8A, 0x04, 0x63, 0x01}};
    for (int answer = 1; answer <= 16; ++answer) {
        for (const auto& bytes : noise) {
            const std::string what = "answer " + std::to_string(answer) + ", " +
                                     std::to_string(bytes.size()) + " stray bytes starting " +
                                     std::to_string(bytes[0]);
            faults = {};
            faults.esn_stray_at = answer;
            faults.esn_stray = bytes;
            Start({"/c1"});
            bool error = false, esn = false;
            script->When("CUSTOMER DATA", [&] { AltKey('N'); });
            script->When(answer == 1 ? "Press Any Key" : "Receive error.", [&] {
                error = Shown("Receive error.");
                esn = Shown("The ESN in the telephone is");
                if (esn) {
                    EXPECT_TRUE(Shown("Hex. : 8A123BC4")) << what;
                }
                Keys(" ");
            });
            ThenEditorAtRest([] {}, what);
            EXPECT_EQ(RunProgram(), 0) << what;
            EXPECT_EQ(error, answer != 1) << what;
            EXPECT_EQ(esn, answer == 1) << what;
            const std::uint8_t closing[] = {0x00, 0x00, 0xBD};
            EXPECT_NE(
                std::search(from_pc.begin(), from_pc.end(), std::begin(closing), std::end(closing)),
                from_pc.end())
                << what << ": the closing bytes did not go out";
        }
    }
}

// Each fault against each operation it can hit: the message, the image as
// it was, both ends back at 600 baud.
TEST_F(ExchangesTest, EveryFaultOfTheTelephoneEndsEachExchangeItHitsCleanly) {
    enum class Op { Read, Program, Compare, Esn };
    struct Case {
        const char* fault;
        std::function<void(sim::Faults&)> set;
        std::vector<Op> ops;
        const char* message;
    };
    const std::vector<Op> all = {Op::Read, Op::Program, Op::Compare, Op::Esn};
    const std::vector<Op> framed = {Op::Read, Op::Program, Op::Compare};
    const Case cases[] = {
        {"silent", [](sim::Faults& f) { f.silent = true; }, all, "No response from the"},
        {"shifted test text", [](sim::Faults& f) { f.shifted_test_text = true; }, all,
         "No response from the"},
        {"other type", [](sim::Faults& f) { f.other_type = true; }, all,
         "This program does not work"},
        {"type reply 1,1,1",
         [](sim::Faults& f) {
             f.type_reply = {1, 1, 1};
         },
         all, "This program does not work"},
        {"no echo", [](sim::Faults& f) { f.no_echo = true; }, framed, "Error when changing the"},
        {"wrong speed reply", [](sim::Faults& f) { f.wrong_speed_reply = true; }, framed,
         "Error when changing the"},
        {"bad checksum",
         [](sim::Faults& f) { f.bad_checksum_frame = 1; },
         {Op::Read, Op::Compare},
         "Receive error."},
        {"stop mid-frame",
         [](sim::Faults& f) { f.stop_mid_frame = 1; },
         {Op::Read, Op::Compare},
         "Receive error."},
        {"no acknowledgement",
         [](sim::Faults& f) { f.no_ack_frame = 1; },
         {Op::Program},
         "Transmit error."},
        {"ESN answer missing",
         [](sim::Faults& f) { f.esn_silent_at = 5; },
         {Op::Esn},
         "Receive error."},
    };
    for (const Case& c : cases) {
        for (Op op : c.ops) {
            faults = {};
            c.set(faults);
            from_pc.clear();
            Start({"/c1"});
            defs::DataImage before, after;
            Look reported, results;
            bool rest = false;
            script->When("CUSTOMER DATA", [&, op] {
                before = App().Image;
                switch (op) {
                case Op::Read:
                    Read();
                    break;
                case Op::Program:
                    Key(0, scan::F3);
                    break;
                case Op::Compare:
                    Compare();
                    break;
                case Op::Esn:
                    AltKey('N');
                    break;
                }
            });
            if (op == Op::Program) script->When("Program mobile telephone!", [&] { Keys("y"); });
            script->When(c.message, [&] {
                reported = Shown(" ERROR ");
                results = WithScreen(Shown(" match") || Shown(" failed") || Shown("Dec. :"));
                Keys(" ");
            });
            script->When("CUSTOMER DATA", [&] { after = App().Image; });
            script->After(kClosingPauseMs, [&] {
                rest = AtRest();
                AltKey('X');
            });
            const std::string what =
                std::string(c.fault) + ", operation " + std::to_string(static_cast<int>(op));
            EXPECT_EQ(RunProgram(), 0) << what;
            EXPECT_TRUE(reported) << what;
            EXPECT_FALSE(results) << what << ": results shown after an error";
            EXPECT_TRUE(rest) << what << ": not back at 600 baud";
            EXPECT_EQ(after.CustomerData, before.CustomerData) << what;
            EXPECT_EQ(after.CountryData, before.CountryData) << what;
            EXPECT_EQ(after.RadioParameters, before.RadioParameters) << what;
        }
    }
}

}  // namespace
}  // namespace etacs::e2e
