#include "platform/ReplacingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace etacs::platform {

namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;  // under the umask
// Until they have the old file's owner and bits, the new contents of a
// file that exists are the user's alone.
constexpr mode_t kPrivateMode = 0600;
constexpr int kTemporaryAttempts = 100;
constexpr std::string_view kTemporaryEnd = ".tmp";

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

// A process that may still put its temporary in place. One of another
// user counts as running; a number the system has given to a new process
// since keeps a stale temporary until that one ends, which costs nothing.
bool ProcessRuns(long pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// A decimal number of up to nine digits, so that it fits any process number.
std::optional<long> DecimalNumber(std::string_view digits) {
    constexpr std::size_t kMaxDigits = 9;
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// What stands under target: nothing (exists false), or a file that may be
// replaced; anything else is refused with its reason in failure.
int Inspect(const std::string& target, struct stat& st, bool& exists, FileFailure& failure) {
    exists = false;
    if (lstat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return io::kOk;
        failure = {FileRefusal::None, errno};
        return DosErrorOf(errno);
    }
    exists = true;
    FileRefusal why = FileRefusal::None;
    if (S_ISLNK(st.st_mode))
        why = FileRefusal::Link;
    else if (S_ISDIR(st.st_mode))
        why = FileRefusal::Folder;
    else if (!S_ISREG(st.st_mode))
        why = FileRefusal::Special;
    else if ((st.st_mode & S_IWUSR) == 0)
        why = FileRefusal::ReadOnly;
    else if (st.st_nlink > 1)
        why = FileRefusal::HardLinks;
    if (why != FileRefusal::None) {
        failure = {why, 0};
        return io::kAccessDenied;
    }
    if (access(target.c_str(), W_OK) != 0) {
        failure = {FileRefusal::None, errno};
        return DosErrorOf(errno);
    }
    return io::kOk;
}

}  // namespace

std::string TemporaryName(std::string_view name, long pid, int attempt) {
    return "." + std::string(name) + "." + std::to_string(pid) + "." + std::to_string(attempt) +
           std::string(kTemporaryEnd);
}

std::optional<TemporaryOf> ParseTemporaryName(std::string_view entry) {
    if (entry.size() <= 1 + kTemporaryEnd.size() || entry.front() != '.' ||
        !entry.ends_with(kTemporaryEnd))
        return std::nullopt;
    std::string_view body = entry.substr(1, entry.size() - 1 - kTemporaryEnd.size());
    const std::size_t attempt_dot = body.rfind('.');
    if (attempt_dot == std::string_view::npos || !DecimalNumber(body.substr(attempt_dot + 1)))
        return std::nullopt;
    body = body.substr(0, attempt_dot);
    const std::size_t pid_dot = body.rfind('.');
    if (pid_dot == std::string_view::npos || pid_dot == 0) return std::nullopt;
    // Process 0 would be a signal to the whole process group.
    const std::optional<long> pid = DecimalNumber(body.substr(pid_dot + 1));
    if (!pid || *pid <= 0) return std::nullopt;
    return TemporaryOf{std::string(body.substr(0, pid_dot)), *pid};
}

void RemoveStaleTemporaries(FileOps& ops, const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(dir)) {
        const std::optional<TemporaryOf> temporary = ParseTemporaryName(e->d_name);
        if (!temporary) continue;
        if (!name.empty() && strcasecmp(temporary->Name.c_str(), name.c_str()) != 0) continue;
        if (!ProcessRuns(temporary->Pid)) stale.emplace_back(e->d_name);
    }
    closedir(dir);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& entry : stale) {
        // Only a file of its own kind: a folder or a link of that name is
        // someone else's.
        struct stat st {};
        const std::string path = prefix + entry;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)ops.Unlink(path);
    }
}

ReplacingFile::~ReplacingFile() {
    Abandon();
}

int ReplacingFile::Fail(int errno_value) {
    failure_ = {FileRefusal::None, errno_value};
    return DosErrorOf(errno_value);
}

int ReplacingFile::Check(const std::string& path, FileFailure& failure, NameMatch match) {
    failure = {};
    if (path.empty() || path.back() == '/') return io::kPathNotFound;
    struct stat st {};
    bool exists = false;
    return Inspect(match == NameMatch::AnyCase ? ResolveCaseInsensitive(path) : path, st, exists,
                   failure);
}

int ReplacingFile::Create(const std::string& path, NameMatch match) {
    Abandon();
    failure_ = {};
    if (path.empty() || path.back() == '/') return io::kPathNotFound;
    const std::string target = match == NameMatch::AnyCase ? ResolveCaseInsensitive(path) : path;
    struct stat old {};
    bool exists = false;
    if (const int result = Inspect(target, old, exists, failure_); result != io::kOk) return result;
    const std::string folder = FolderOf(target);
    RemoveStaleTemporaries(ops_, folder, NameOf(target));

    for (int attempt = 0; attempt < kTemporaryAttempts && fd_ < 0; ++attempt) {
        const std::string candidate = folder + TemporaryName(NameOf(target), getpid(), attempt);
        fd_ = ops_.Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        exists ? kPrivateMode : kNewFileMode);
        if (fd_ >= 0) {
            temporary_ = candidate;
        } else if (errno != EEXIST) {
            return Fail(errno);
        }
    }
    if (fd_ < 0) return Fail(EEXIST);
    target_ = target;
    if (exists) {
        if (const int result = KeepOwnerAndMode(old); result != io::kOk) {
            Abandon();
            return result;
        }
    }
    return io::kOk;
}

int ReplacingFile::KeepOwnerAndMode(const struct stat& old) {
    struct stat now {};
    const bool known = fstat(fd_, &now) == 0;
    if (!known || now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (ops_.Fchown(fd_, old.st_uid, old.st_gid) != 0) {
            failure_ = {FileRefusal::Owner, errno};
            return io::kAccessDenied;
        }
    }
    // After the owner: giving a file away may clear its set-id bits.
    if (ops_.Fchmod(fd_, old.st_mode & kPermissionBits) != 0) return Fail(errno);
    return io::kOk;
}

int ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return io::kFileNotOpen;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ops_.Write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        // A write that takes nothing will take nothing next time either.
        if (n == 0) return Fail(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return io::kOk;
}

int ReplacingFile::Commit() {
    if (fd_ < 0) return io::kFileNotOpen;
    int result = io::kOk;
    if (ops_.Fsync(fd_) != 0) result = Fail(errno);
    if (ops_.Close(std::exchange(fd_, -1)) != 0 && result == io::kOk) result = Fail(errno);
    if (result == io::kOk && ops_.Rename(temporary_, target_) != 0) result = Fail(errno);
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
