#pragma once
// Files as the program expects them of DOS: every failure is an I/O result
// code (2 file not found, 3 path not found, 5 access denied, 100 read past
// the end, 101 write error ...). A file opened for reading that is not found
// by its exact name is looked for case-insensitively in its folder, as DOS
// names carry no case.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/FileOps.h"

namespace etacs::platform {

namespace io {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kReadPastEnd = 100;
inline constexpr int kWriteError = 101;
inline constexpr int kFileNotOpen = 103;
}  // namespace io

// The DOS code for a failed system call's errno.
int DosErrorOf(int errno_value);

// The name as it is on disk: path itself when it exists, otherwise the one
// entry of its folder whose name matches it ignoring case, or path when none.
std::string ResolveCaseInsensitive(const std::string& path);

// True when path, or its case-insensitive match, can be opened for reading.
bool FileReadable(const std::string& path);

// The folder the running program was started from, with a trailing '/';
// empty when the system does not say.
std::string ProgramFolder();

// What an open found in place of a file it refused.
enum class NotAFile : std::uint8_t {
    No,       // a file, or the open failed for another reason
    Folder,   // a folder
    Special,  // a FIFO, a device or a socket: a read of it could wait for ever
};

// Why a file under a name was not used although the system would have
// allowed it.
enum class FileRefusal : std::uint8_t {
    None,
    Folder,     // a folder stands under the name
    Special,    // a FIFO, a device or a socket
    Link,       // a symbolic link, where links are not followed: it could
                // lead out of the folder the file must stay in
    ReadOnly,   // its owner may not write it
    HardLinks,  // it has other names, which a replacement would part from it
    Owner,      // its owner or group could not be given to the new contents
};

// What lies behind a DOS code: a refusal, or the errno of the system call
// that failed (0 when none did).
struct FileFailure {
    FileRefusal Refusal = FileRefusal::None;
    int SystemError = 0;
};

// Words for a failure, to stand after the file's name and a colon ("is
// read-only", "no space left on device"); empty when nothing is known.
std::string FileFailureWords(const FileFailure& failure);

// Whether an open follows a symbolic link under the name. A data file is
// never opened through one; an installed definition file may be one.
enum class Links : std::uint8_t { Follow, Refuse };

class InFile {
public:
    // Pre: ops outlives the file.
    explicit InFile(FileOps& ops = HostFileOps()) : ops_(&ops) {}
    ~InFile();
    InFile(InFile&& other) noexcept;
    InFile& operator=(InFile&& other) noexcept;
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    // io::kOk, or why the file could not be opened. Only a regular file is
    // opened: anything else is refused with io::kAccessDenied, without
    // waiting and, when it is so before the open, without opening it (the
    // open of a serial device raises its modem lines). With Links::Refuse a
    // symbolic link under the name is refused the same way, also one put
    // there between the look and the open.
    int Open(const std::string& path, Links links = Links::Follow);
    bool IsOpen() const { return fd_ >= 0; }
    // After a refused Open: what stood in the file's place.
    NotAFile Refused() const;
    // After a failed call: what lay behind its result.
    const FileFailure& Failure() const { return failure_; }
    // The system's errno behind the last failure; 0 when the result came
    // from no failed system call.
    int SystemError() const { return failure_.SystemError; }
    // Pre: IsOpen(). The size the file had when it was opened.
    std::uint64_t Size() const { return size_; }
    // Reads up to buffer.size() bytes; got is how many came. 0 at the end.
    int Read(std::span<std::uint8_t> buffer, std::size_t& got);
    // io::kOk, or why the close failed; the file is closed either way.
    int Close();

private:
    int Refuse(FileRefusal why);
    int Fail(int errno_value);

    FileOps* ops_;
    int fd_ = -1;
    FileFailure failure_;
    std::uint64_t size_ = 0;
};

}  // namespace etacs::platform

namespace etacs::platform {

// Reads a file of N-byte records, each handed to take in file order.
// io::kOk at the end of the file; the open's or the read's result when one
// fails, and io::kReadPastEnd when the last record is cut short. Records
// before a failure have been handed on.
template <std::size_t N, typename Take>
int ReadFixedRecords(const std::string& path, Take take) {
    InFile file;
    if (const int result = file.Open(path); result != io::kOk) return result;
    for (;;) {
        std::array<std::uint8_t, N> bytes{};
        std::size_t got = 0;
        if (const int r = file.Read(bytes, got); r != io::kOk) return r;
        if (got == 0) return io::kOk;
        if (got < N) return io::kReadPastEnd;
        take(std::span<const std::uint8_t, N>(bytes));
    }
}

}  // namespace etacs::platform
