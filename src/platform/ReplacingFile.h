#pragma once
// A file written as a whole and put in place only when it is complete: the
// new contents go to a temporary file beside the target, and a rename
// replaces the target once every byte is on the disk. Until then, and on
// every failure, a file the target already was stays exactly as it was.
// Results are DOS I/O codes, as for the other files.

#include <cstdint>
#include <span>
#include <string>

#include "platform/FileOps.h"

namespace etacs::platform {

class ReplacingFile {
public:
    // Pre: ops outlives the file.
    explicit ReplacingFile(FileOps& ops = HostFileOps()) : ops_(ops) {}
    // A file not committed is abandoned.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the new contents of path. An existing file of that name, also
    // one whose name differs only in case, is the one that will be
    // replaced, and its permission bits carry over; a new file gets the
    // usual ones under the umask. A folder, or a file the user may not
    // write, is refused (access denied), as a DOS create would.
    int Create(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // The whole block, or the reason it was not all written (a short
    // write is a write error).
    int Write(std::span<const std::uint8_t> bytes);
    // Flushes the new contents to the disk and puts them in place.
    int Commit();
    // Removes the new contents; the target is left alone.
    void Abandon();

    // Where the contents wait until the commit; empty when none is open.
    const std::string& TemporaryPath() const { return temporary_; }

private:
    FileOps& ops_;
    int fd_ = -1;
    std::string target_;
    std::string temporary_;
};

}  // namespace etacs::platform
