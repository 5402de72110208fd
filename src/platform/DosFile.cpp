/*
 * Opens, reads and closes files with DOS result codes in place of errno, and finds names whose
 * case differs from the one asked for. An open resolves the name, looks at what stands there,
 * opens it through the FileOps object and checks the descriptor again. Each failure is kept in
 * failure_ as a refusal or an errno, while the caller gets only the code. Open starts by closing
 * what was open before, so one InFile can serve several files in turn.
 */
#include "platform/DosFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace etacs::platform {

int DosErrorOf(int errno_value) {
    switch (errno_value) {
    case 0:
        return io::kOk;
    case ENOENT:
        return io::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return io::kPathNotFound;
    case EMFILE:
    case ENFILE:
        return io::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return io::kAccessDenied;
    case EBADF:
        return io::kInvalidHandle;
    // Whatever has no case above, such as ENOSPC or EIO, becomes 101, whichever call failed.
    default:
        return io::kWriteError;
    }
}

std::string FileFailureWords(const FileFailure& failure) {
    switch (failure.Refusal) {
    case FileRefusal::Folder:
        return "is a folder";
    case FileRefusal::Special:
        return "is not a regular file";
    case FileRefusal::Link:
        return "is a symbolic link";
    case FileRefusal::ReadOnly:
        return "is read-only";
    case FileRefusal::HardLinks:
        return "has other hard links";
    case FileRefusal::Owner:
        return "its owner or group cannot be kept";
    case FileRefusal::None:
        break;
    }
    // Reached only without a refusal, so a refusal's words win over an errno.
    return failure.SystemError == 0 ? std::string() : std::strerror(failure.SystemError);
}

// An entry is an entry, also a symbolic link that leads nowhere.
std::string ResolveCaseInsensitive(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) return path;
    const std::size_t slash = path.find_last_of('/');
    // "data/X.DAT" splits into "data/" and "X.DAT"; a bare name is looked for in "." and returned
    // without a folder. Only the last part is matched ignoring case, so the folders must be
    // spelled exactly.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return path;
    std::string found = path;
    while (const dirent* e = readdir(dir)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = (slash == std::string::npos ? std::string() : folder) + e->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool FileReadable(const std::string& path) {
    return access(ResolveCaseInsensitive(path).c_str(), R_OK) == 0;
}

std::string ProgramFolder() {
    std::array<char, 4096> buf{};
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length has to come from n.
    const std::string path(buf.data(), static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1);
}

InFile::~InFile() {
    Close();
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
InFile::InFile(InFile&& other) noexcept
    : ops_(other.ops_),
      fd_(std::exchange(other.fd_, -1)),
      failure_(other.failure_),
      size_(other.size_) {}

InFile& InFile::operator=(InFile&& other) noexcept {
    if (this != &other) {
        // Must come before ops_ is replaced: the old descriptor belongs to the old FileOps.
        Close();
        ops_ = other.ops_;
        fd_ = std::exchange(other.fd_, -1);
        failure_ = other.failure_;
        size_ = other.size_;
    }
    return *this;
}

namespace {
FileRefusal RefusalOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return FileRefusal::None;
    if (S_ISLNK(st.st_mode)) return FileRefusal::Link;
    return S_ISDIR(st.st_mode) ? FileRefusal::Folder : FileRefusal::Special;
}
}  // namespace

NotAFile InFile::Refused() const {
    switch (failure_.Refusal) {
    case FileRefusal::Folder:
        return NotAFile::Folder;
    case FileRefusal::Special:
        return NotAFile::Special;
    default:
        return NotAFile::No;
    }
}

// Closes first, because a failing Close writes failure_ too and would otherwise overwrite the
// refusal.
int InFile::Refuse(FileRefusal why) {
    Close();
    failure_ = {why, 0};
    return io::kAccessDenied;
}

int InFile::Fail(int errno_value) {
    failure_ = {FileRefusal::None, errno_value};
    return DosErrorOf(errno_value);
}

int InFile::Open(const std::string& path, Links links) {
    Close();
    failure_ = {};
    size_ = 0;
    const std::string actual = ResolveCaseInsensitive(path);
    const bool follow = links == Links::Follow;
    struct stat st {};
    // When this look itself fails, nothing is decided yet: the open below supplies the errno.
    if ((follow ? stat(actual.c_str(), &st) : lstat(actual.c_str(), &st)) == 0 &&
        RefusalOf(st) != FileRefusal::None) {
        return Refuse(RefusalOf(st));
    }
    // Non-blocking and never the controlling terminal: what is swapped in
    // between the look and the open must not make the open wait either.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW);
    fd_ = ops_->Open(actual, flags, 0);
    if (fd_ < 0) {
        // Copied at once, as the stat below can change errno.
        const int error = errno;
        if (error == ELOOP && !follow) return Refuse(FileRefusal::Link);
        // A folder in the path that is missing is a path error on DOS.
        const std::size_t slash = actual.find_last_of('/');
        // For "data/x.dat" with no "data" folder the result is 3, with the folder there it is 2. A
        // name directly under the root skips the test.
        if (error == ENOENT && slash != std::string::npos && slash > 0) {
            struct stat folder {};
            if (stat(actual.substr(0, slash).c_str(), &folder) != 0) {
                failure_ = {FileRefusal::None, error};
                return io::kPathNotFound;
            }
        }
        return Fail(error);
    }
    // A descriptor the system cannot describe (one a FileOps of a test
    // made up) is read as it is.
    if (fstat(fd_, &st) != 0) return io::kOk;
    // Asked of the descriptor this time, so it holds for what was really opened, even if the name
    // changed hands after the first look.
    if (RefusalOf(st) != FileRefusal::None) return Refuse(RefusalOf(st));
    size_ = static_cast<std::uint64_t>(st.st_size);
    return io::kOk;
}

int InFile::Read(std::span<std::uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return io::kFileNotOpen;
    // A single read may return less than asked, so it repeats until the buffer is full or the file
    // ends. With 128-byte records a 300-byte file gives 128, 128 and 44, and ReadFixedRecords
    // takes the 44 for a cut record.
    while (got < buffer.size()) {
        const ssize_t n = ops_->Read(fd_, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // got still counts the bytes that came before the failure.
            return Fail(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return io::kOk;
}

int InFile::Close() {
    if (fd_ < 0) return io::kOk;
    // fd_ is cleared before the result is known, so a failed close is never tried again on a
    // number that may already be reused.
    if (ops_->Close(std::exchange(fd_, -1)) == 0) return io::kOk;
    return Fail(errno);
}

}  // namespace etacs::platform
