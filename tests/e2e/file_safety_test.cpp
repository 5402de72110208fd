// Names typed at the prompt that the program refuses, with the cause in the
// error box under the message: a folder in the name, a symbolic link, a
// read-only file, one with other hard links; nothing outside the working
// folder is created, replaced or read, and a replaced file keeps its
// owner. What saves killed before their end left goes at the start.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "platform/ReplacingFile.h"

namespace etacs::e2e {
namespace {

namespace fs = std::filesystem;

// Drives the whole program through its screen and keyboard, then checks what it did to the disk. A
// test lays out its files, calls Start and queues steps on the script; RunProgram plays them in
// order, so boxes, asked and the captured locals hold their results only after it returns. Refused
// queues one turned-down name, and a last step presses Alt+X to end the run. Where nothing may
// change, Tree is taken before Start and again after the run, and the two maps must be equal.
class FileSafetyTest : public E2eTest {
protected:
    // The run works in Work()/JOB, so that what lies outside its folder is
    // the test's own too.
    void EnterJob() {
        // Call this before Start: the program takes its files from the current folder, and a
        // missing configuration would bring up an error box of its own. A typed "../" then leads
        // to Work(), which Tree still covers.
        fs::create_directories(Job());
        for (const char* name : {"TYPEQ7R2.MNU", "TYPEQ7R2.EDT", "TYPEQ7R2.CNF"})
            fs::copy_file(Work() / name, Job() / name);
        fs::current_path(Job());
    }
    fs::path Job() const { return Work() / "JOB"; }

    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every entry under Work() with its contents, links as where they lead.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(Work())) {
            const std::string name = fs::relative(e.path(), Work()).string();
            // Links are sorted out first, by symlink_status, which does not follow them.
            // is_regular_file does, and would record a link as its target's contents, so a link
            // replaced by an equal file would go unseen.
            if (fs::is_symlink(e.symlink_status()))
                tree[name] = "-> " + fs::read_symlink(e.path()).string();
            else
                tree[name] = e.is_regular_file() ? Read(e.path()) : "folder";
        }
        return tree;
    }
    // The error box's rows, without the blanks that end them.
    std::vector<std::string> ErrorRows() {
        const ui::FrameWindow& box = program->Dialogs()[ui::Dialog::Error];
        const std::string screen = script->ScreenText();
        std::vector<std::string> rows;
        for (int row = box.Top + 1; row < box.Bottom; ++row) {
            // A screen row is 81 characters, the last one its line end. Columns count from 1, so
            // with Left at 37 index 37 is column 38, the first inside the frame; the length stops
            // short of the right frame.
            std::string text = screen.substr(static_cast<std::size_t>(row - 1) * 81 + box.Left,
                                             static_cast<std::size_t>(box.Right - box.Left - 1));
            // On a row of blanks npos + 1 wraps to 0, so the row becomes an empty string.
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
        return rows;
    }
    // Menu entry alt, the name typed at its prompt, and the error box's
    // rows kept in boxes.
    void Refused(char alt, const char* prompt, const std::string& typed) {
        // These steps run later, in RunProgram, so alt and typed are captured by value.
        script->When("CUSTOMER DATA", [this, alt] { AltKey(alt); });
        script->When(prompt, [this, typed] {
            // Clears the name the prompt offers, so that the typed one stands alone.
            Key(kCtrlX);
            Keys(typed + "\r");
        });
        script->When(" ERROR ", [this] {
            boxes.push_back(ErrorRows());
            // Once set it stays, so a later box without the question cannot hide an earlier one.
            if (!asked) asked = Shown("File already exists!");
            Keys(" ");
        });
    }
    app::ServiceApp& App() { return *program->App(); }

    std::vector<std::vector<std::string>> boxes;
    Look asked;
};

TEST_F(FileSafetyTest, ANameWithAFolderIsRefusedForSavesAndLoads) {
    EnterJob();
    // Typed names are put in capitals, so a/b.sav means A/B.SAV; with the folder there, its
    // absence cannot be what stops the save.
    fs::create_directory(Job() / "A");
    Put(Work() / "ESCAPE.SAV", "outside");
    // A configuration outside the folder, whose load would change the data.
    std::string outside = Read(Job() / "TYPEQ7R2.CNF");
    // The first 16 bytes, the identification, stay, so the file still counts as a configuration;
    // the changed rest would show in the image if it were loaded.
    std::fill(outside.begin() + 16, outside.end(), '\x01');
    Put(Work() / "OUT.CNF", outside);
    const auto before = Tree();
    Start({"/c1"});
    defs::DataImage at_start, at_end;
    script->When("CUSTOMER DATA", [&] { at_start = App().Image; });
    Refused('V', "Name for configuration save", "../escape.sav");
    Refused('V', "Name for configuration save", "a/b.sav");
    Refused('L', "Name for load", "../out.cnf");
    script->When("CUSTOMER DATA", [&] {
        at_end = App().Image;
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    // Stops the test here if a box is missing, as the lines below index all three.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(asked) << "a question about a file outside the folder";
    const std::string job = Job().string();
    // The text wraps at 28 columns: "files stay in " takes 14, which leaves 14 for the start of
    // the path.
    EXPECT_EQ(boxes[0], (std::vector<std::string>{
                            "Unable to open SAVE file.", "../ESCAPE.SAV: a folder or",
                            "drive in the name; data", "files stay in " + job.substr(0, 14)}));
    EXPECT_EQ(boxes[1][0], "Unable to open SAVE file.");
    EXPECT_EQ(boxes[1][1], "A/B.SAV: a folder or drive");
    EXPECT_EQ(boxes[2][0], "Unable to open LOAD file.");
    EXPECT_EQ(boxes[2][1], "../OUT.CNF: a folder or");
    EXPECT_EQ(Tree(), before) << "a file was created or replaced";
    EXPECT_EQ(at_end.CustomerData, at_start.CustomerData) << "the file outside was loaded";
    EXPECT_EQ(at_end.CountryData, at_start.CountryData);
}

TEST_F(FileSafetyTest, AShortNumberFileWithAFolderIsRefusedBeforeTheTelephoneIsAsked) {
    EnterJob();
    Put(Work() / "SHORT.TXT", "1 ANNA 123\r\n");
    const auto before = Tree();
    const sim::Memory held = memory;
    Start({"/c1"});
    Refused('R', "Name for short number save", "../short.txt");
    Refused('F', "Name for load", "../short.txt");
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(asked);
    EXPECT_EQ(boxes[0][0], "Unable to open SAVE file.");
    EXPECT_EQ(boxes[0][1], "../SHORT.TXT: a folder or");
    EXPECT_EQ(boxes[1][0], "Unable to open LOAD file.");
    EXPECT_EQ(boxes[1][1], "../SHORT.TXT: a folder or");
    // Reading the numbers for the save would need the telephone as well, so no bytes at all means
    // both names were judged first.
    EXPECT_TRUE(from_pc.empty()) << from_pc.size() << " bytes went to the telephone";
    EXPECT_EQ(memory_after.short_numbers, held.short_numbers);
    EXPECT_EQ(Tree(), before);
}

// ln -s ../elsewhere/victim.txt LINKED.SAV, then a save under that name:
// the file the link points to stays, and so does the link.
TEST_F(FileSafetyTest, ASaveUnderASymbolicLinkIsRefusedAndWhatItPointsToStays) {
    EnterJob();
    fs::create_directory(Work() / "elsewhere");
    Put(Work() / "elsewhere/victim.txt", "victim");
    // The target is relative to the link's own folder, JOB, so it leads to Work()/elsewhere.
    fs::create_symlink("../elsewhere/victim.txt", Job() / "LINKED.SAV");
    const auto before = Tree();
    Start({"/c1"});
    Refused('V', "Name for configuration save", "linked.sav");
    Refused('L', "Name for load", "linked.sav");
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(asked) << "a link is no file to overwrite";
    const std::string in = "(in " + Job().string();
    EXPECT_EQ(boxes[0][0], "Unable to open SAVE file.");
    EXPECT_EQ(boxes[0][1], "LINKED.SAV: is a symbolic");
    EXPECT_EQ(boxes[0][2], "link " + in.substr(0, 23));
    EXPECT_EQ(boxes[1][0], "Unable to open LOAD file.");
    EXPECT_EQ(boxes[1][1], "LINKED.SAV: is a symbolic");
    EXPECT_EQ(Tree(), before);
}

TEST_F(FileSafetyTest, AReadOnlyFileOrOneWithOtherHardLinksIsNotReplaced) {
    fs::copy_file(Work() / "TYPEQ7R2.CNF", Work() / "STATION1.SAV");
    // Root can write to a 0444 file, so under root the refusal has to come from the mode, not from
    // a failed open.
    ASSERT_EQ(chmod((Work() / "STATION1.SAV").c_str(), 0444), 0);
    fs::copy_file(Work() / "TYPEQ7R2.CNF", Work() / "SHARED.SAV");
    fs::create_hard_link(Work() / "SHARED.SAV", Work() / "OTHER.SAV");
    const auto before = Tree();
    Start({"/c1"});
    Refused('V', "Name for configuration save", "station1.sav");
    Refused('V', "Name for configuration save", "shared.sav");
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(asked) << "a file that cannot be replaced is no question";
    EXPECT_EQ(boxes[0][0], "Unable to open SAVE file.");
    EXPECT_EQ(boxes[0][1], "STATION1.SAV: is read-only");
    EXPECT_EQ(boxes[0][2].substr(0, 5), "(in /");
    EXPECT_EQ(boxes[1][1], "SHARED.SAV: has other hard");
    EXPECT_EQ(Tree(), before);
}

TEST_F(FileSafetyTest, ASaveOverAnotherUsersFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another owner takes root to make";
    const fs::path station = Work() / "STATION1.SAV";
    fs::copy_file(Work() / "TYPEQ7R2.CNF", station);
    ASSERT_EQ(chown(station.c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod(station.c_str(), 0640), 0);
    const std::string old = Read(station);
    Start({"/c1"});
    script->When("CUSTOMER DATA", [this] {
        Keys("n");  // a field changed, so the new file differs
        AltKey('V');
    });
    script->When("Name for configuration save", [this] { Key(kEnter); });
    script->When("File already exists!", [this] { Keys("y"); });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    struct stat st {};
    ASSERT_EQ(stat(station.c_str(), &st), 0);
    // Without this, the owner and mode checks below would also pass on a file never touched.
    EXPECT_NE(Read(station), old) << "not saved";
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileSafetyTest, WhatKilledSavesLeftGoesAtTheStartAndALiveSavesStays) {
    const pid_t ended = fork();
    // _exit skips the exit handlers and stream buffers the child inherited from the test.
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child keeps its process number and would still look alive.
    waitpid(ended, nullptr, 0);
    const std::string stale = platform::TemporaryName("STATION1.SAV", ended, 0);
    const std::string stale_other = platform::TemporaryName("RADPQ7R2.SAV", ended, 2);
    // Carries this test's own process number, which is sure to be running during the start.
    const std::string live = platform::TemporaryName("STATION1.SAV", getpid(), 0);
    for (const std::string& name : {stale, stale_other, live}) Put(Work() / name, "half");
    Start({"/c1"});
    // Both begin at the failing value, so a step that never ran cannot pass.
    bool stale_left = true, live_left = false;
    script->When("CUSTOMER DATA", [&] {
        stale_left = fs::exists(Work() / stale) || fs::exists(Work() / stale_other);
        live_left = fs::exists(Work() / live);
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(stale_left);
    EXPECT_TRUE(live_left) << "the temporary of a save still running";
}

}  // namespace
}  // namespace etacs::e2e
