// The data files as a technician uses them: the configuration that loads at
// start, saving and loading from the Telephone menu, the overwrite
// question, and a save that fails without losing the file it was to replace.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "E2eFixture.h"
#include "FailingFiles.h"
#include "app/ServiceApp.h"
#include "defs/DataLayout.h"

namespace etacs::e2e {
namespace {

const std::string kCountryOneA = "Country 1 on (A)  ";

class FilesTest : public E2eTest {
protected:
    std::vector<std::uint8_t> Bytes(const std::string& name) {
        std::ifstream in(Work() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The character shown after a label on the screen; 0 when the label is
    // not there.
    char ValueAfter(const std::string& label) {
        const std::string screen = script->ScreenText();
        const std::size_t at = screen.find(label);
        return at == std::string::npos ? '\0' : screen[at + label.size()];
    }
    app::ServiceApp& App() { return *program->App(); }
};

TEST_F(FilesTest, TheConfigurationInTheWorkingFolderLoadsAtStartWithTodaysDate) {
    clock = platform::VirtualClock(9LL * 3600 * 1'000'000, {1993, 7, 5});
    // Found whatever the case of its name, as on the PC.
    std::filesystem::rename(Work() / "TYPEQ7R2.CNF", Work() / "typeq7r2.cnf");
    const std::vector<std::uint8_t> file = Bytes("typeq7r2.cnf");
    Start({"/c1"});
    std::string screen;
    defs::DataImage image;
    script->When("CUSTOMER DATA", [&] {
        screen = script->ScreenText();
        image = App().Image;
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(screen.find("ERROR"), std::string::npos);
    EXPECT_NE(screen.find("Service date YYMM   9307"), std::string::npos) << screen;
    // Apart from the date, the image is the file's body.
    ASSERT_EQ(file.size(), defs::kCustomerFileSize);
    for (std::size_t i = 0; i < defs::kCustomerSize; ++i) {
        if (i >= defs::kDateStampByte && i < defs::kDateStampByte + 4) continue;
        EXPECT_EQ(image.CustomerData[i], file[defs::kCustomerOffset + i]) << "customer byte " << i;
    }
    EXPECT_EQ(image.CountryData[1][5], file[defs::kCountryOffset + defs::kCountryRecordSize + 5]);
}

TEST_F(FilesTest, WithoutAConfigurationTheStartSaysSoAndGoesOnCleared) {
    std::filesystem::remove(Work() / "TYPEQ7R2.CNF");
    Start({"/c1"});
    Look cleared;
    script->When("Unable to open LOAD file.", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] {
        cleared = Shown("Own number          0000000000");
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(cleared);
}

TEST_F(FilesTest, SaveChangeAFieldLoadAndTheOldValueIsBack) {
    Start({"/c1"});
    char before = 0, changed = 0, after = 0;
    script->When("CUSTOMER DATA", [&] {
        before = ValueAfter(kCountryOneA);
        AltKey('V');
    });
    script->When("Name for configuration save", [&] { Key(kEnter); });  // STATION1.SAV
    script->When("CUSTOMER DATA", [&] { Keys(before == 'Y' ? "n" : "y"); });
    script->After(200, [&] {
        changed = ValueAfter(kCountryOneA);
        AltKey('L');
    });
    script->When("Name for load", [&] {
        Key(kCtrlX);
        Keys("station1.sav\r");
    });
    script->When("Data not saved!", [&] { Keys("y"); });
    script->When("CUSTOMER DATA", [&] {
        after = ValueAfter(kCountryOneA);
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_NE(changed, before);
    EXPECT_EQ(after, before);
    const std::vector<std::uint8_t> saved = Bytes("STATION1.SAV");
    ASSERT_EQ(saved.size(), defs::kCustomerFileSize);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 16), defs::kStationId);
}

TEST_F(FilesTest, NoYesEscOrAShortcutToTheOverwriteQuestionLeaveTheFileAlone) {
    std::filesystem::copy_file(Work() / "TYPEQ7R2.CNF", Work() / "STATION1.SAV");
    const std::vector<std::uint8_t> old = Bytes("STATION1.SAV");
    Start({"/c1"});
    int questions = 0;
    auto save_and_answer = [&](std::function<void()> answer) {
        script->When("CUSTOMER DATA", [&] { AltKey('V'); });
        script->When("Name for configuration save", [&] { Key(kEnter); });
        script->When("File already exists!", [&, answer] {
            ++questions;
            answer();
        });
    };
    save_and_answer([&] { Keys("n"); });
    save_and_answer([&] { Key(kEsc); });
    // The exit entry's shortcut answers no and ends the program.
    save_and_answer([&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(questions, 3);
    EXPECT_EQ(Bytes("STATION1.SAV"), old);
}

TEST_F(FilesTest, ASaveThatFailsHalfWayKeepsTheOldFileByteForByte) {
    std::filesystem::copy_file(Work() / "TYPEQ7R2.CNF", Work() / "STATION1.SAV");
    const std::vector<std::uint8_t> old = Bytes("STATION1.SAV");
    Start({"/c1"});
    support::FailingFiles disk;
    disk.fault = support::FailingFiles::Fault::ShortWrite;
    disk.at_call = 1;  // the customer data, after the identification
    pc->SetFiles(disk);
    bool reported = false;
    script->When("CUSTOMER DATA", [&] {
        // A field changed, so the new file would differ from the old one.
        Keys("n");
        AltKey('V');
    });
    script->When("Name for configuration save", [&] { Key(kEnter); });
    script->When("File already exists!", [&] { Keys("y"); });
    script->When("Write to SAVE file failed.", [&] {
        reported = true;
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(reported);
    EXPECT_EQ(Bytes("STATION1.SAV"), old);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Work())) ++entries;
    EXPECT_EQ(entries, 4u) << "the definitions, the configuration and the station file only";
}

TEST_F(FilesTest, AnEmptyNameIsReportedWithoutAQuestion) {
    std::filesystem::copy_file(Work() / "TYPEQ7R2.CNF", Work() / "STATION1.SAV");
    Start({"/c1"});
    Look asked;
    bool error_box = false;
    script->When("CUSTOMER DATA", [&] { AltKey('V'); });
    script->When("Name for configuration save", [&] {
        Key(kCtrlX);
        Key(kEnter);
    });
    script->When(" ERROR ", [&] {
        error_box = true;
        asked = Shown("File already exists!");
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(error_box);
    EXPECT_FALSE(asked);
}

TEST_F(FilesTest, RadioParametersSaveInTestModeAndLoadInEither) {
    Start({"/c1"});
    // Without "/T" the radio save does nothing.
    script->When("CUSTOMER DATA", [&] { AltKey('B'); });
    script->After(300, [&] {
        App().Image.RadioParameters[0] = 0x5A;
        App().Image.RadioParameters[162] = 0xA5;
        AltKey('X');
    });
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(std::filesystem::exists(Work() / "RADPQ7R2.SAV"));

    Start({"/c1", "/T"});
    script->When("CUSTOMER DATA", [&] {
        App().Image.RadioParameters[0] = 0x5A;
        App().Image.RadioParameters[162] = 0xA5;
        AltKey('B');
    });
    script->When("Name for radio parameters save", [&] { Key(kEnter); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    const std::vector<std::uint8_t> saved = Bytes("RADPQ7R2.SAV");
    ASSERT_EQ(saved.size(), defs::kRadioFileSize);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 16), defs::kRadioId);
    EXPECT_EQ(saved[16], 0x5A);
    EXPECT_EQ(saved[178], 0xA5);

    // Loaded without "/T", under the name the load prompt offers: the kind
    // is the file's identification.
    std::filesystem::rename(Work() / "RADPQ7R2.SAV", Work() / "RADIO.CNF");
    Start({"/c1"});
    defs::DataImage loaded;
    script->When("CUSTOMER DATA", [&] { AltKey('L'); });
    script->When("Name for load", [&] {
        Key(kCtrlX);
        Keys("RADIO.CNF\r");
    });
    script->When("CUSTOMER DATA", [&] {
        loaded = App().Image;
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(loaded.RadioParameters[0], 0x5A);
    EXPECT_EQ(loaded.RadioParameters[162], 0xA5);
}

}  // namespace
}  // namespace etacs::e2e

namespace etacs::e2e {
namespace {

// The exit entry asks first when the data hold changes that no file and
// no telephone has; no keeps the program, yes ends it.
TEST_F(FilesTest, QuittingWithUnsavedChangesAsksFirst) {
    Start({"/c1"});
    int asked = 0;
    bool kept = false, overwrite_asked = false;
    script->When("CUSTOMER DATA", [&] {
        Keys("n");  // the first field, Y in the shipped configuration
        AltKey('X');
    });
    script->When("Data not saved!", [&] {
        ++asked;
        Keys("n");
    });
    // Saved, the data have nothing to lose again.
    script->When("CUSTOMER DATA", [&] {
        kept = true;
        AltKey('V');
    });
    script->When("Name for configuration save", [&] { Key(kEnter); });  // STATION1.SAV, new
    script->When("CUSTOMER DATA", [&] {
        Keys("y");
        AltKey('V');
    });
    script->When("Name for configuration save", [&] { Key(kEnter); });
    // The exit entry's shortcut answers the question open as no, then the
    // exit asks.
    script->When("File already exists!", [&] {
        overwrite_asked = true;
        AltKey('X');
    });
    script->When("Data not saved!", [&] {
        ++asked;
        Keys("y");
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(overwrite_asked);
}

// After a save the exit entry ends the program at once: a question would
// keep it running past the script's last step, which fails the test.
TEST_F(FilesTest, QuittingAfterASaveEndsAtOnce) {
    Start({"/c1"});
    script->When("CUSTOMER DATA", [&] {
        Keys("n");
        AltKey('V');
    });
    script->When("Name for configuration save", [&] { Key(kEnter); });
    script->When("CUSTOMER DATA", [&] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
}  // namespace etacs::e2e
