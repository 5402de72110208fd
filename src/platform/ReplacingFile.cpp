#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/DosFile.h"

namespace etacs::platform {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;  // under the umask
constexpr int kTemporaryAttempts = 100;

// Writing through a symbolic link replaces what it points to, not the link.
std::string FollowLink(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rename is only as lasting as the folder's entry.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Abandon();
}

int ReplacingFile::Create(const std::string& path) {
    Abandon();
    if (path.empty() || path.back() == '/') return io::kPathNotFound;
    const std::string target = FollowLink(ResolveCaseInsensitive(path));
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return io::kAccessDenied;
    if (exists && access(target.c_str(), W_OK) != 0) return DosErrorOf(errno);

    const std::string stem =
        FolderOf(target) + "." + NameOf(target) + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < kTemporaryAttempts && fd_ < 0; ++attempt) {
        const std::string candidate = stem + std::to_string(attempt) + ".tmp";
        fd_ = ops_.Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd_ >= 0) {
            temporary_ = candidate;
        } else if (errno != EEXIST) {
            return DosErrorOf(errno);
        }
    }
    if (fd_ < 0) return io::kAccessDenied;
    target_ = target;
    if (exists && ops_.Fchmod(fd_, st.st_mode & kPermissionBits) != 0) {
        const int result = DosErrorOf(errno);
        Abandon();
        return result;
    }
    return io::kOk;
}

int ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return io::kFileNotOpen;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops_.Write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return DosErrorOf(errno);
        // A write that takes nothing will take nothing next time either.
        if (n == 0) return io::kWriteError;
        done += static_cast<std::size_t>(n);
    }
    return io::kOk;
}

int ReplacingFile::Commit() {
    if (fd_ < 0) return io::kFileNotOpen;
    int result = io::kOk;
    if (ops_.Fsync(fd_) != 0) result = DosErrorOf(errno);
    if (ops_.Close(std::exchange(fd_, -1)) != 0 && result == io::kOk) result = DosErrorOf(errno);
    if (result == io::kOk && ops_.Rename(temporary_, target_) != 0) result = DosErrorOf(errno);
    if (result != io::kOk) {
        Abandon();
        return result;
    }
    temporary_.clear();
    SyncFolder(FolderOf(target_));
    return io::kOk;
}

void ReplacingFile::Abandon() {
    if (fd_ >= 0) (void)ops_.Close(std::exchange(fd_, -1));
    if (!temporary_.empty()) (void)ops_.Unlink(std::exchange(temporary_, std::string()));
}

}  // namespace etacs::platform
