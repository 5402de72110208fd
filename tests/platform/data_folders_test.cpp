/*
 * Tests the list of folders searched for data files and the search itself. The list is built from
 * the program's folder, a relative way from there and a configured folder, and FindInFolders then
 * takes the first folder in it that has the file. The list cases work on made-up paths alone,
 * while the search cases use real files in a temporary tree made afresh for each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/DataFolders.h"
#include "platform/DosFile.h"

namespace etacs::platform {
namespace {

TEST(DataFolders, InOrderOnceEachWithoutTrailingSlash) {
    const struct {
        const char* program_folder;
        const char* from_program;
        const char* data_folder;
        std::vector<std::string> folders;
    } cases[] = {
        // Installed in /usr, built for /usr/local.
        {"/usr/bin/",
         "../share/etacs-service",
         "/usr/local/share/etacs-service",
         {".", "/usr/bin", "/usr/share/etacs-service", "/usr/local/share/etacs-service"}},
        // Installed where it was built for: the data folder comes once.
        {"/usr/bin/",
         "../share/etacs-service",
         "/usr/share/etacs-service",
         {".", "/usr/bin", "/usr/share/etacs-service"}},
        // A moved prefix, and a layout with its own folder names.
        {"/tmp/moved/bin/",
         "../share/etacs-service",
         "/opt/x/share/etacs-service",
         {".", "/tmp/moved/bin", "/tmp/moved/share/etacs-service", "/opt/x/share/etacs-service"}},
        {"/opt/x/libexec/tools/",
         "../../data/",
         "/opt/x/data/",
         {".", "/opt/x/libexec/tools", "/opt/x/data"}},
        // The program at the root of the file system.
        {"/",
         "../share/etacs-service",
         "/usr/share/etacs-service",
         {".", "/", "/share/etacs-service", "/usr/share/etacs-service"}},
        // The system does not tell where the program is.
        {"",
         "../share/etacs-service",
         "/usr/share/etacs-service",
         {".", "/usr/share/etacs-service"}},
        // No way from the program's folder, no configured folder.
        {"/usr/bin/", "", "", {".", "/usr/bin"}},
    };
    // Traced for /opt/x/libexec/tools/ with ../../data/: two steps up lead to /opt/x, which gives
    // /opt/x/data. The configured /opt/x/data/ is the same folder once its slash is gone, so it is
    // listed once. From the root, going up stays at the root, and "/" keeps its slash because
    // nothing would be left without it. An empty program folder drops both entries that depend on
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program_folder) + " + " + c.from_program);
        EXPECT_EQ(DataFolders(c.program_folder, c.from_program, c.data_folder), c.folders);
    }
}

TEST(DataFolders, InstalledOnesBeginWithTheCurrentAndTheProgramsFolder) {
    const std::vector<std::string> folders = InstalledDataFolders();
    std::string program_folder = ProgramFolder();
    // Must stop the test here, since pop_back on an empty string is undefined.
    ASSERT_FALSE(program_folder.empty());
    // ProgramFolder ends in a slash, but the list holds folders without one.
    program_folder.pop_back();
    // Guards the indexing below, and asks for at least one data folder beyond the two checked.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], ".");
    EXPECT_EQ(folders[1], program_folder);
}

TEST(DataFolders, ListedForAMessage) {
    EXPECT_EQ(FolderList({".", "/usr/bin", "/usr/share/x"}), "., /usr/bin, /usr/share/x");
    EXPECT_EQ(FolderList({"."}), ".");
}

class FindInFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so it needs a string it may change.
        std::string pattern = ::testing::TempDir() + "data_folders_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        for (const char* folder : {"first", "second"})
            std::filesystem::create_directories(root_ / folder);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Folder(const char* name) const { return (root_ / name).string(); }
    // The stream is a temporary, so the file is closed and on disk when Put returns.
    void Put(const char* folder, const char* name) const {
        std::ofstream(root_ / folder / name) << "x";
    }

    std::filesystem::path root_;
};

TEST_F(FindInFoldersTest, TheFirstFolderThatHasTheFileWins) {
    Put("second", "TYPEQ7R2.MNU");
    const std::vector<std::string> folders{Folder("first"), Folder("second")};
    // The first folder exists but lacks the file, so the search has to go on. Once both have it,
    // the order alone decides.
    EXPECT_EQ(FindInFolders(folders, "TYPEQ7R2.MNU"), Folder("second") + "/TYPEQ7R2.MNU");
    Put("first", "TYPEQ7R2.MNU");
    EXPECT_EQ(FindInFolders(folders, "TYPEQ7R2.MNU"), Folder("first") + "/TYPEQ7R2.MNU");
}

TEST_F(FindInFoldersTest, NamesCarryNoCaseAsOnDos) {
    Put("second", "typeq7r2.edt");
    const std::optional<std::string> found =
        FindInFolders({Folder("first"), Folder("second")}, "TYPEQ7R2.EDT");
    ASSERT_TRUE(found);
    // The file is stored in lower case and asked for in upper case. The found path is resolved
    // before comparing, so that the name as stored on disk is what gets checked.
    EXPECT_EQ(ResolveCaseInsensitive(*found), Folder("second") + "/typeq7r2.edt");
}

TEST_F(FindInFoldersTest, NothingWhenNoFolderHasIt) {
    Put("first", "OTHER.MNU");
    // The folder "absent" was not created: a missing folder counts as one without the file, not as
    // an error.
    EXPECT_EQ(FindInFolders({Folder("first"), Folder("second"), Folder("absent")}, "TYPEQ7R2.MNU"),
              std::nullopt);
}

TEST_F(FindInFoldersTest, TheCurrentFolderGivesTheBareName) {
    Put("first", "TYPEQ7R2.MNU");
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back right after the search,
    // before TearDown removes the tree.
    std::filesystem::current_path(root_ / "first");
    const std::optional<std::string> found = FindInFolders({".", Folder("second")}, "TYPEQ7R2.MNU");
    std::filesystem::current_path(before);
    // No "./" in front: a hit in "." is just the name, and holds only while that folder is
    // current.
    EXPECT_EQ(found, "TYPEQ7R2.MNU");
}

}  // namespace
}  // namespace etacs::platform
