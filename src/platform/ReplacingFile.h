#pragma once
// A file written as a whole and put in place only when it is complete: the
// new contents go to a temporary file beside the target, and a rename
// replaces the target once every byte is on the disk. Until then, and on
// every failure, a file the target already was stays exactly as it was.
// Results are DOS I/O codes, as for the other files.
//
// The rename replaces the name, never what a link under it points to, and
// would leave other hard links of the old file holding the old contents;
// so a name that is a symbolic link, or a file with other hard links, is
// refused rather than replaced.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/DosFile.h"
#include "platform/FileOps.h"

namespace etacs::platform {

// Which existing file a name stands for: also one whose name differs only
// in case, as on DOS (the program's own names), or that very name (a path
// on a command line).
enum class NameMatch : std::uint8_t { AnyCase, Exact };

class ReplacingFile {
public:
    // Pre: ops outlives the file.
    explicit ReplacingFile(FileOps& ops = HostFileOps()) : ops_(ops) {}
    // A file not committed is abandoned.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether path could be replaced, without touching anything: io::kOk,
    // or io::kAccessDenied with the refusal, or the code of the system
    // call that failed. The existing file match finds is the one a Create
    // would replace. Refused:
    // a symbolic link, a folder, a FIFO, device or socket, a file whose
    // owner may not write it (also when the program runs as root), a file
    // with other hard links, and one the user may not write.
    static int Check(const std::string& path, FileFailure& failure,
                     NameMatch match = NameMatch::AnyCase);

    // Starts the new contents of path, after Check. A replaced file's
    // owner, group and permission bits carry over, and a replacement that
    // cannot keep them is refused (FileRefusal::Owner); a new file gets
    // the usual bits under the umask. Temporaries of the same name left
    // by saves whose process has died are removed first.
    int Create(const std::string& path, NameMatch match = NameMatch::AnyCase);
    bool IsOpen() const { return fd_ >= 0; }
    // The whole block, or the reason it was not all written (a short
    // write is a write error).
    int Write(std::span<const std::uint8_t> bytes);
    // Flushes the new contents to the disk and puts them in place.
    int Commit();
    // Removes the new contents; the target is left alone.
    void Abandon();

    // After a failed call: what lay behind its result.
    const FileFailure& Failure() const { return failure_; }

private:
    int Fail(int errno_value);
    int KeepOwnerAndMode(const struct stat& old);

    FileOps& ops_;
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    FileFailure failure_;
};

// The temporaries are named ".NAME.PID.N.tmp" beside the file NAME, PID the
// process that writes them.
std::string TemporaryName(std::string_view name, long pid, int attempt);

// What a temporary's name says: the file it stands for and the process
// that wrote it; nothing for a name not of that form.
struct TemporaryOf {
    std::string Name;
    long Pid = 0;
};
std::optional<TemporaryOf> ParseTemporaryName(std::string_view entry);

// Removes the temporaries in folder (empty: the current one) whose process
// no longer runs: only those of name, whatever its case, when one is
// given. Such a temporary is what a save killed before its rename left,
// and no one will ever put it in place. Quietly: one that cannot be
// removed stays.
void RemoveStaleTemporaries(FileOps& ops, const std::string& folder, const std::string& name = {});

}  // namespace etacs::platform
