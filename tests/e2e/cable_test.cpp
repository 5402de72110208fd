// The cable's adapter pulled out in the middle of each operation that talks
// to the telephone: the operation ends with its own error, the data image
// and the files are as they were, and the program goes on. Plugged in
// again, the port works as before.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "E2eFixture.h"
#include "app/ServiceApp.h"

namespace etacs::e2e {
namespace {

using Op = Operation;

class CableTest : public E2eTest {
protected:
    // Enough short numbers that their exchanges take a while.
    CableTest() { HoldShortNumbers(kShortNumbers); }
    static constexpr int kShortNumbers = 60;
    app::ServiceApp& App() { return *program->App(); }
    std::string Text(const std::string& name) {
        std::ifstream in(Work() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(Work() / name, std::ios::binary) << text;
    }
    // The steps that start the operation from the editor and answer its
    // questions; before is the image when it starts.
    void Begin(Op op, defs::DataImage& before) {
        script->When("CUSTOMER DATA", [this, op, &before] {
            before = App().Image;
            StartOperation(op);
        });
        AnswerQuestions(op);
    }
};

// An operation, the text that shows its data are crossing, and the error it
// must end with.
struct Operation {
    const char* name;
    Op op;
    const char* under_way;
    const char* error;
};

constexpr char kTenthOfTheBar[] = "\xDB\xDB\xB0";

TEST_F(CableTest, PulledOutInTheMiddleOfEachOperationItEndsWithItsOwnError) {
    // A short-number file as a technician keeps one: the save must leave
    // it, the write reads it.
    std::string kept;
    for (int position = 1; position <= kShortNumbers; ++position)
        kept += std::to_string(position) + " KEPT FILE 4711\r\n";
    const Operation operations[] = {
        {"read", Op::Read, "Reading Country Data", "Receive error."},
        {"program", Op::Program, "Writing Country Data 1", "Transmit error."},
        {"short-number save", Op::ShortNumberSave, "20 short numbers", "Receive error."},
        // A tenth of the bar done, the rest to do.
        {"short-number write", Op::ShortNumberWrite, kTenthOfTheBar, "Transmit error."},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        Start({"/c1"});
        Put("SHORTNO1.TXT", kept);
        defs::DataImage before, after;
        Look reported;
        Begin(op.op, before);
        script->When(op.under_way, [&] { com1->Unplug(); });
        script->When(op.error, [&] {
            reported = Shown(" ERROR ");
            Keys(" ");
        });
        script->When("CUSTOMER DATA", [&] {
            after = App().Image;
            AltKey('X');
        });
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_TRUE(reported);
        EXPECT_EQ(after.CustomerData, before.CustomerData);
        EXPECT_EQ(after.CountryData, before.CountryData);
        EXPECT_EQ(after.RadioParameters, before.RadioParameters);
        EXPECT_EQ(Text("SHORTNO1.TXT"), kept);
        for (const auto& entry : std::filesystem::directory_iterator(Work()))
            EXPECT_EQ(entry.path().filename().string().find("SHORTNO1.TXT."), std::string::npos)
                << "left behind: " << entry.path();
    }
}

TEST_F(CableTest, PluggedInAgainThePortWorksAsBefore) {
    Start({"/c1"});
    Look read_again;
    script->When("CUSTOMER DATA", [&] { Key(0, scan::F2); });
    script->When("Reading Country Data", [&] { com1->Unplug(); });
    script->When("Receive error.", [&] {
        com1->PlugIn();
        Keys(" ");
    });
    // The technician takes a moment before trying again.
    script->When("CUSTOMER DATA", [] {});
    script->After(1500, [&] { Key(0, scan::F2); });
    script->When("from the mobile telephone.", [] {});
    script->When("CUSTOMER DATA", [&] {
        read_again = !Shown(" ERROR ");
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(read_again);
    EXPECT_EQ(memory_after.customer, memory.customer);
}

// Pulled out while nothing goes on: choosing the port again says there is
// none, and why; plugged back in, choosing it again opens it.
TEST_F(CableTest, ThePortChosenAgainWhileTheDeviceIsGoneSaysWhy) {
    Start({"/c1"});
    Look reason, reopened;
    script->When("CUSTOMER DATA", [&] {
        com1->Unplug();
        AltKey('O');
    });
    script->When("SELECT COM PORT", [&] { Keys("1"); });
    script->When("Unable to open Comport.", [&] {
        reason = Shown("unplugged");
        com1->PlugIn();
        Keys(" ");
    });
    // A port found absent is looked at again once the program has left it
    // alone for a moment, as a technician plugging a cable in does.
    script->When("CUSTOMER DATA", [] {});
    script->After(1500, [&] { AltKey('O'); });
    script->When("SELECT COM PORT", [&] { Keys("1"); });
    script->When("CUSTOMER DATA", [&] { Key(0, scan::F2); });
    script->When("from the mobile telephone.", [] {});
    script->When("CUSTOMER DATA", [&] {
        reopened = !Shown(" ERROR ");
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(reason);
    EXPECT_TRUE(reopened);
}

}  // namespace
}  // namespace etacs::e2e
