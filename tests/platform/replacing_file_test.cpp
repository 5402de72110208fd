// The save that writes beside a file and renames: what it refuses to
// replace and leaves exactly as it was, the owner, group and mode a
// replaced file keeps, and the temporaries of saves killed before their
// rename, which the next save of the name removes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ReplacingFile.h"
#include "support/FailingFiles.h"
#include "support/OwnTestFile.h"

namespace etacs::platform {
namespace {

namespace fs = std::filesystem;

// Owners no account of the machine has, so a kept one cannot be a default.
constexpr uid_t kOtherOwner = 4321;
constexpr gid_t kOtherGroup = 8765;

// Creates the file or empties an existing one. The stream is a temporary, so the text is written
// out and the file closed by the time the function returns.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process number that no process has: one that has just ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit and not exit, so the child neither runs the test program's exit handlers nor flushes
    // output buffers it shares with the parent by copy.
    if (child == 0) _exit(0);
    int status = 0;
    // Until it is waited for, an ended child stays as a zombie that still holds its number, and a
    // check for the process would find it.
    waitpid(child, &status, 0);
    return child;
}

// Records the permission bits each file it creates starts with.
class CreatedModes final : public FileOps {
public:
    int Open(const std::string& path, int flags, mode_t mode) override {
        const int fd = FileOps::Open(path, flags, mode);
        struct stat st {};
        // The mode is read back from the open file, not taken from the argument, so it is what the
        // umask left. Opens without O_CREAT are passed through and not recorded.
        if (fd >= 0 && (flags & O_CREAT) && fstat(fd, &st) == 0) modes.push_back(st.st_mode & 0777);
        return fd;
    }
    std::vector<mode_t> modes;
};

class ReplacingFileTest : public ::testing::Test {
protected:
    ReplacingFileTest() {
        // A run that was killed may have left its folder behind, and its files would upset the
        // exact folder listings the tests compare.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "job");
        fs::create_directories(dir_ / "elsewhere");
    }
    ~ReplacingFileTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw, which a destructor must not do.
        fs::remove_all(dir_, ignored);
    }

    std::string Job(const std::string& name) const { return (dir_ / "job" / name).string(); }
    std::string Elsewhere(const std::string& name) const {
        return (dir_ / "elsewhere" / name).string();
    }
    // Every entry of a folder, sorted.
    std::vector<std::string> Entries(const std::string& folder) const {
        std::vector<std::string> names;
        // The listing includes names that begin with a dot, so a forgotten temporary shows up. The
        // iterator gives no fixed order, hence the sort before any comparison.
        for (const auto& e : fs::directory_iterator(dir_ / folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A whole save; failure tells why one was refused.
    static int Save(const std::string& path, const std::string& text, FileOps& ops = HostFileOps(),
                    FileFailure* failure = nullptr) {
        ReplacingFile file(ops);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        // Each step runs only if the one before succeeded, and the first error is the result. The
        // failure is copied out while the file object still exists, and on success too.
        int result = file.Create(path);
        if (result == io::kOk) result = file.Write({bytes, text.size()});
        if (result == io::kOk) result = file.Commit();
        if (failure) *failure = file.Failure();
        return result;
    }

    fs::path dir_ = support::OwnTestFile("replacing", ".d");
};

TEST_F(ReplacingFileTest, WhatMayNotBeReplacedIsRefusedAndStaysAsItWas) {
    // The case of the name differs between entry and typed in one row only; the others use the
    // defaults, where both are the same.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        FileRefusal refusal;
        const char* entry = "LINKED.SAV";  // what stands in the folder
        const char* typed = "LINKED.SAV";  // the name the save is asked for
    } cases[] = {
        {"a symbolic link to a file elsewhere",
         [&](const std::string& p) {
             // The link's relative target is resolved from the folder the link stands in, so it
             // leads from job to elsewhere.
             Put(Elsewhere("victim.txt"), "victim");
             fs::create_symlink("../elsewhere/victim.txt", p);
         },
         FileRefusal::Link},
        {"a symbolic link that leads nowhere",
         [](const std::string& p) { fs::create_symlink("../elsewhere/none.txt", p); },
         FileRefusal::Link},
        {"a symbolic link under another case of the name",
         [&](const std::string& p) {
             Put(Elsewhere("victim.txt"), "victim");
             fs::create_symlink("../elsewhere/victim.txt", p);
         },
         FileRefusal::Link, "linked.sav", "LINKED.SAV"},
        {"a file its owner may not write",
         [](const std::string& p) {
             // The test is not skipped for root, who could open such a file for writing all the
             // same, so the refusal has to come from the permission bits and not from a trial
             // open.
             Put(p, "old");
             chmod(p.c_str(), 0444);
         },
         FileRefusal::ReadOnly},
        // The owner's bit decides, whoever else may write it.
        {"a file only others may write",
         [](const std::string& p) {
             Put(p, "old");
             chmod(p.c_str(), 0466);
         },
         FileRefusal::ReadOnly},
        {"a file with another hard link",
         [&](const std::string& p) {
             // Renaming over one of two hard links would part them: this name would get the new
             // contents while the other kept the old.
             Put(p, "old");
             fs::create_hard_link(p, Elsewhere("victim.txt"));
         },
         FileRefusal::HardLinks},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, FileRefusal::Folder},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         FileRefusal::Special},
    };
    for (const auto& c : cases) {
        // Both folders are made afresh for each case, since all cases use the same few names and a
        // link or victim from the last one would change the next.
        fs::remove_all(dir_ / "job");
        fs::remove_all(dir_ / "elsewhere");
        fs::create_directories(dir_ / "job");
        fs::create_directories(dir_ / "elsewhere");
        c.make(Job(c.entry));
        const std::vector<std::string> job = Entries("job");
        const std::vector<std::string> elsewhere = Entries("elsewhere");
        const std::string victim = Read(Elsewhere("victim.txt"));
        struct stat before {};
        // lstat looks at the entry itself. With stat a link would be followed, and the one that
        // leads nowhere would fail here.
        ASSERT_EQ(lstat(Job(c.entry).c_str(), &before), 0) << c.what;

        FileFailure checked;
        // The check on its own and the whole save must give the same answer, so a caller can ask
        // beforehand and tell the user the same reason.
        EXPECT_EQ(ReplacingFile::Check(Job(c.typed), checked), io::kAccessDenied) << c.what;
        EXPECT_EQ(checked.Refusal, c.refusal) << c.what;
        FileFailure failure;
        EXPECT_EQ(Save(Job(c.typed), "new", HostFileOps(), &failure), io::kAccessDenied) << c.what;
        EXPECT_EQ(failure.Refusal, c.refusal) << c.what;

        struct stat after {};
        ASSERT_EQ(lstat(Job(c.entry).c_str(), &after), 0) << c.what;
        // A rename over the entry would put another inode under the name, so the same number shows
        // the entry was not replaced, even by one that looks alike.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(Entries("job"), job) << c.what << ": something was left or taken";
        EXPECT_EQ(Entries("elsewhere"), elsewhere) << c.what;
        EXPECT_EQ(Read(Elsewhere("victim.txt")), victim) << c.what;
        // Only regular files are read back: opening a FIFO for reading would block until somebody
        // opened it for writing.
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(Read(Job(c.entry)), "old") << c.what;
        }
    }
}

TEST_F(ReplacingFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner takes root";
    const std::string path = Job("STATION1.SAV");
    Put(path, "old");
    ASSERT_EQ(chown(path.c_str(), kOtherOwner, kOtherGroup), 0);
    // Set after the owner, which would clear the set-group bit.
    ASSERT_EQ(chmod(path.c_str(), 02640), 0);
    // Root creates the new file, so without a step that hands it over it would end up owned by
    // root.
    ASSERT_EQ(Save(path, "new"), io::kOk);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherOwner);
    EXPECT_EQ(st.st_gid, kOtherGroup);
    // The mask takes in the set-group bit: 02640 is that bit plus read and write for the owner and
    // read for the group.
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Entries("job"), std::vector<std::string>{"STATION1.SAV"});
}

TEST_F(ReplacingFileTest, AnOwnerThatCannotBeKeptRefusesTheReplacement) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another owner takes root to make";
    const std::string path = Job("STATION1.SAV");
    Put(path, "old");
    ASSERT_EQ(chown(path.c_str(), kOtherOwner, kOtherGroup), 0);
    support::FailingFiles cannot_give_away;
    // The fault stands in for a user who may not give files away, which root itself could not
    // show.
    cannot_give_away.fault = support::FailingFiles::Fault::ChownFails;
    FileFailure failure;
    // The result code is the same as for the other refusals; only the Refusal field tells this one
    // apart.
    EXPECT_EQ(Save(path, "new", cannot_give_away, &failure), io::kAccessDenied);
    EXPECT_EQ(failure.Refusal, FileRefusal::Owner);
    EXPECT_EQ(FileFailureWords(failure), "its owner or group cannot be kept");
    EXPECT_EQ(Read(path), "old");
    // Neither the old file nor the folder may show a trace of the attempt, so a temporary made
    // before the refusal has to be gone.
    EXPECT_EQ(Entries("job"), std::vector<std::string>{"STATION1.SAV"});
}

// Until the new contents have the old file's bits, nobody else may open
// them: a reader let in then would keep reading what is written after.
TEST_F(ReplacingFileTest, TheNewContentsOfAFileAreTheUsersAloneUntilTheyHaveItsBits) {
    const std::string path = Job("STATION1.SAV");
    Put(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    CreatedModes created;
    ASSERT_EQ(Save(path, "new", created), io::kOk);
    // Comparing the whole list also shows that the save created just one file. Started with
    // ordinary bits under umask 022 it would have been 0644, open to every reader.
    EXPECT_EQ(created.modes, std::vector<mode_t>{0600});
    // A new file starts as it ends: with the bits the umask leaves.
    const mode_t mask = umask(022);
    // The umask can only be read by setting it, so the old value is put back at once. With 022 the
    // expected mode below is 0666 & ~022 = 0644.
    umask(mask);
    CreatedModes fresh;
    ASSERT_EQ(Save(Job("FRESH.SAV"), "new", fresh), io::kOk);
    EXPECT_EQ(fresh.modes, std::vector<mode_t>{0666 & ~mask});
}

TEST_F(ReplacingFileTest, ATemporarysNameSaysWhoseItIs) {
    // A dot that hides it, the name, the process number, a count and the ending. The process
    // number is what later tells a stale temporary from one in use.
    EXPECT_EQ(TemporaryName("STATION1.SAV", 4711, 0), ".STATION1.SAV.4711.0.tmp");
    const struct {
        const char* entry;
        const char* name;  // nullptr: no temporary
        long pid;
    } cases[] = {
        {".STATION1.SAV.4711.0.tmp", "STATION1.SAV", 4711},
        {".A.B.C.12.99.tmp", "A.B.C", 12},
        {".NONAME.12.tmp", nullptr, 0},
        {"STATION1.SAV.4711.0.tmp", nullptr, 0},   // not hidden
        {"..4711.0.tmp", nullptr, 0},              // no name
        {".STATION1.SAV.0.0.tmp", nullptr, 0},     // process 0 is the group
        {".STATION1.SAV.47x1.0.tmp", nullptr, 0},  // not a number
        {".STATION1.SAV.4711..tmp", nullptr, 0},
        {".STATION1.SAV.1234567890.0.tmp", nullptr, 0},  // no process has it
        {".STATION1.SAV.4711.0.tmp~", nullptr, 0},
        {".tmp", nullptr, 0},
    };
    // The name may hold dots itself, so the two numbers are found from the end: .A.B.C.12.99.tmp
    // is A.B.C from process 12. With a single number, as in .NONAME.12.tmp, there is no temporary.
    for (const auto& c : cases) {
        const auto parsed = ParseTemporaryName(c.entry);
        // Stops the test on a mismatch, so below this line a parsed value always has an expected
        // name to compare with.
        ASSERT_EQ(parsed.has_value(), c.name != nullptr) << c.entry;
        if (!parsed) continue;
        EXPECT_EQ(parsed->Name, c.name) << c.entry;
        EXPECT_EQ(parsed->Pid, c.pid) << c.entry;
    }
}

TEST_F(ReplacingFileTest, ASaveRemovesStaleTemporariesOfItsNameAndTheFolderSweepTheRest) {
    const long ended = EndedProcess();
    const long running = getpid();
    // Two spellings of one name, with different counts: the save must match the name without
    // regard to case and the count not at all.
    const std::vector<std::string> stale_of_name = {TemporaryName("STATION1.SAV", ended, 0),
                                                    TemporaryName("station1.sav", ended, 7)};
    // This test's own process is certainly running, so the temporary counts as belonging to a save
    // still under way and must survive both clean-ups.
    const std::string live = TemporaryName("STATION1.SAV", running, 3);
    const std::string stale_other = TemporaryName("OTHER.SAV", ended, 0);
    const std::string not_hidden = "STATION1.SAV." + std::to_string(ended) + ".0.tmp";
    // A folder whose name has the form of a stale temporary; it is expected to stay through the
    // save and the sweep.
    const std::string a_folder = TemporaryName("FOLDER.SAV", ended, 0);
    for (const std::string& name : stale_of_name) Put(Job(name), "half");
    for (const std::string& name : {live, stale_other, not_hidden}) Put(Job(name), "half");
    fs::create_directory(Job(a_folder));

    ASSERT_EQ(Save(Job("STATION1.SAV"), "new"), io::kOk);
    std::vector<std::string> left = {"STATION1.SAV", live, stale_other, not_hidden, a_folder};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries("job"), left);

    // An empty name gives the job folder's path with a slash at its end. The sweep is not tied to
    // one name, so of what is left only stale_other goes.
    RemoveStaleTemporaries(HostFileOps(), Job(""));
    left.erase(std::find(left.begin(), left.end(), stale_other));
    EXPECT_EQ(Entries("job"), left);
    EXPECT_EQ(Read(Job(live)), "half");
}

// A kill between the first write and the rename: no destructor runs, the
// temporary stays, and the old file is whole. The next save of the name
// takes the temporary away.
TEST_F(ReplacingFileTest, WhatASaveKilledMidWayLeftGoesWithTheNextSave) {
    const std::string path = Job("STATION1.SAV");
    Put(path, "old");
    const pid_t child = fork();
    if (child == 0) {
        ReplacingFile file;
        const std::uint8_t half[] = {'h', 'a', 'l', 'f'};
        // SIGKILL cannot be caught, so the child ends between its write and its commit with
        // nothing tidied up. If a step fails, the child leaves by _exit(1) and the parent sees a
        // normal exit, not a signal.
        if (file.Create(path) == io::kOk && file.Write(half) == io::kOk) raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waiting also frees the child's number, without which the save further down would take the
    // temporary for one of a running process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save did not get as far as its write";
    std::vector<std::string> left = {"STATION1.SAV", TemporaryName("STATION1.SAV", child, 0)};
    std::sort(left.begin(), left.end());
    ASSERT_EQ(Entries("job"), left);
    EXPECT_EQ(Read(path), "old");

    ASSERT_EQ(Save(path, "new"), io::kOk);
    EXPECT_EQ(Entries("job"), std::vector<std::string>{"STATION1.SAV"});
    EXPECT_EQ(Read(path), "new");
}

}  // namespace
}  // namespace etacs::platform
