// The data files stay in the working folder: a name with a folder in it
// and a symbolic link under a name are refused for saves, loads and the
// short-number files alike, nothing outside the folder is created,
// replaced or read, and every failure says its cause: the name, why, and
// the folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "FailingFiles.h"
#include "data/DataFiles.h"
#include "data/ShortNumberFile.h"
#include "defs/DataLayout.h"

namespace etacs::data {
namespace {

namespace fs = std::filesystem;

class WorkingFolderTest : public ::testing::Test {
protected:
    WorkingFolderTest() {
        fs::create_directories(root / "JOB/A");
        fs::create_directories(root / "elsewhere");
        // A file a load outside the folder would take: the image would change.
        std::vector<std::uint8_t> station(defs::kStationId.begin(), defs::kStationId.end());
        station.resize(defs::kCustomerFileSize, 0x77);
        root.Write("ESCAPE.SAV", station);
        root.Write("elsewhere/victim.SAV", station);
        InitShortNumberTable(table);
    }

    // Every file under the test's folder with its bytes, links as where
    // they lead: what a save or load may not have touched.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(root.Path())) {
            const std::string name = fs::relative(e.path(), root.Path()).string();
            if (fs::is_symlink(e.symlink_status()))
                tree[name] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file()) {
                const std::vector<std::uint8_t> bytes = root.Read(name);
                tree[name] = std::string(bytes.begin(), bytes.end());
            } else
                tree[name] = "folder";
        }
        return tree;
    }

    platform::FileOps& host = platform::HostFileOps();
    DataFolder root;
    const std::string job_path = root / "JOB";
    const WorkingFolder job{host, job_path};
    defs::DataImage image;
    ShortNumberTable table;
    const platform::Date today{1993, 7, 5};
};

TEST_F(WorkingFolderTest, ANameWithAFolderIsRefusedForSavesLoadsAndShortNumbers) {
    const std::string names[] = {
        "../ESCAPE.SAV",  "/ETC/SHADOW",  "A/B.SAV", root / "ESCAPE.SAV",
        "..\\ESCAPE.SAV", "A:ESCAPE.SAV", "A/",
    };
    const std::map<std::string, std::string> before = Tree();
    for (const std::string& name : names) {
        const std::string cause =
            name + ": a folder or drive in the name; data files stay in " + job_path;
        EXPECT_FALSE(FileExists(job, name)) << name;
        const ui::ErrorReport refused = SaveRefusal(job, name);
        EXPECT_EQ(refused.Number, 15) << name;
        EXPECT_EQ(refused.Cause, cause);
        const ui::ErrorReport saved = WriteSaveFile(job, name, {defs::CustomerArea}, image);
        EXPECT_EQ(saved.Number, 15) << name;
        EXPECT_EQ(saved.Cause, cause);
        const ui::ErrorReport numbers = WriteShortNumberFile(job, name, table);
        EXPECT_EQ(numbers.Number, 15) << name;
        EXPECT_EQ(numbers.Cause, cause);
        defs::DataImage loaded;
        const ui::ErrorReport load = ReadLoadFile(job, name, loaded, today);
        EXPECT_EQ(load.Number, 18) << name;
        EXPECT_EQ(load.Cause, cause);
        EXPECT_EQ(loaded.CustomerData, defs::DataImage{}.CustomerData) << name << " was read";
    }
    EXPECT_EQ(Tree(), before) << "a file was created or replaced";
}

TEST_F(WorkingFolderTest, ASymbolicLinkInTheFolderIsRefusedForSavesAndLoads) {
    fs::create_symlink("../elsewhere/victim.SAV", root / "JOB/LINKED.SAV");
    const std::map<std::string, std::string> before = Tree();
    // Whatever case the name is typed in.
    for (const std::string name : {"LINKED.SAV", "linked.sav"}) {
        const std::string cause = name + ": is a symbolic link (in " + job_path + ")";
        EXPECT_FALSE(FileExists(job, name)) << name;
        EXPECT_EQ(SaveRefusal(job, name).Cause, cause);
        const ui::ErrorReport saved = WriteSaveFile(job, name, {defs::CustomerArea}, image);
        EXPECT_EQ(saved.Number, 15) << name;
        const ui::ErrorReport numbers = WriteShortNumberFile(job, name, table);
        EXPECT_EQ(numbers.Number, 15) << name;
        defs::DataImage loaded;
        const ui::ErrorReport load = ReadLoadFile(job, name, loaded, today);
        EXPECT_EQ(load.Number, 18) << name;
        EXPECT_EQ(load.Cause, cause);
        EXPECT_EQ(loaded.CustomerData, defs::DataImage{}.CustomerData) << "the link was followed";
    }
    EXPECT_EQ(Tree(), before);
}

TEST_F(WorkingFolderTest, EveryFailureSaysTheNameWhyAndTheFolder) {
    const std::string in = " (in " + job_path + ")";
    std::vector<std::uint8_t> station(defs::kStationId.begin(), defs::kStationId.end());
    station.resize(defs::kCustomerFileSize, 0x11);
    root.Write("JOB/READONLY.SAV", station);
    chmod((root / "JOB/READONLY.SAV").c_str(), 0444);
    root.Write("JOB/LINKED.SAV", station);
    fs::create_hard_link(root / "JOB/LINKED.SAV", root / "elsewhere/LINKED.SAV");
    root.Write("JOB/SHORT.SAV", {station.begin(), station.begin() + 100});
    root.Write("JOB/TINY.SAV", {station.begin(), station.begin() + 8});
    root.Write("JOB/OTHER.SAV", std::vector<std::uint8_t>(defs::kCustomerFileSize, 'x'));
    support::FailingFiles full;
    full.fault = support::FailingFiles::Fault::DiskFull;
    const WorkingFolder full_disk(full, job_path);
    defs::DataImage loaded;
    const struct {
        const char* what;
        ui::ErrorReport report;
        std::uint16_t number;
        std::string cause;
    } cases[] = {
        {"a read-only file", WriteSaveFile(job, "READONLY.SAV", {defs::CustomerArea}, image), 15,
         "READONLY.SAV: is read-only" + in},
        {"the same, before the save", SaveRefusal(job, "READONLY.SAV"), 15,
         "READONLY.SAV: is read-only" + in},
        {"a hard link", WriteShortNumberFile(job, "LINKED.SAV", table), 15,
         "LINKED.SAV: has other hard links" + in},
        {"a folder", WriteSaveFile(job, "A", {defs::CustomerArea}, image), 15,
         "A: is a folder" + in},
        {"a full disk", WriteSaveFile(full_disk, "NEW.SAV", {defs::CustomerArea}, image), 16,
         "NEW.SAV: No space left on device" + in},
        {"no such file", ReadLoadFile(job, "MISSING.SAV", loaded, today), 18,
         "MISSING.SAV: No such file or directory" + in},
        {"a file cut short", ReadLoadFile(job, "SHORT.SAV", loaded, today), 19,
         "SHORT.SAV: ends before its data" + in},
        {"a file shorter than its identification", ReadLoadFile(job, "TINY.SAV", loaded, today), 19,
         "TINY.SAV: too short for a data file" + in},
        {"another kind of file", ReadLoadFile(job, "OTHER.SAV", loaded, today), 14,
         "OTHER.SAV: not a data file, it starts \"xxxxxxxxxxxxxxxx\"" + in},
        {"no name", WriteSaveFile(job, "", {defs::CustomerArea}, image), 99, "no file name given"},
        {"no name to load", ReadLoadFile(job, "", loaded, today), 99, "no file name given"},
        {"a good save", WriteSaveFile(job, "GOOD.SAV", {defs::CustomerArea}, image), 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.report.Number, c.number) << c.what;
        EXPECT_EQ(c.report.Cause, c.cause) << c.what;
    }
    EXPECT_EQ(root.Read("JOB/READONLY.SAV"), station);
    EXPECT_FALSE(fs::exists(root / "JOB/NEW.SAV"));
}

// The program's working folder is the current one; its causes name it in
// full.
TEST_F(WorkingFolderTest, TheCurrentFolderIsNamedInFull) {
    ui::ErrorReport saved, load, here;
    {
        const struct InJob {
            fs::path previous = fs::current_path();
            explicit InJob(const std::string& job) { fs::current_path(job); }
            ~InJob() { fs::current_path(previous); }
        } in_job(job_path);
        const WorkingFolder current(host);
        saved = WriteSaveFile(current, "../ESCAPE.SAV", {defs::CustomerArea}, image);
        defs::DataImage loaded;
        load = ReadLoadFile(current, "NONE.SAV", loaded, today);
        here = WriteSaveFile(current, "HERE.SAV", {defs::CustomerArea}, image);
    }
    EXPECT_EQ(saved.Cause,
              "../ESCAPE.SAV: a folder or drive in the name; data files stay in " + job_path);
    EXPECT_EQ(load.Cause, "NONE.SAV: No such file or directory (in " + job_path + ")");
    EXPECT_EQ(here.Number, 0);
    EXPECT_TRUE(fs::exists(root / "JOB/HERE.SAV"));
}

}  // namespace
}  // namespace etacs::data
