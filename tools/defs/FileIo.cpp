#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace etacs::defs {

namespace {

std::string SystemError() {
    return std::strerror(errno);
}

// Writes all of bytes to fd; false on the first failure.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The new file's name: in the same folder, so that the rename stays on
// the same file system and takes the old name in one step.
std::string BesideName(const std::string& path) {
    const std::string_view name = FileNameOf(path);
    return path.substr(0, path.size() - name.size()) + "." + std::string(name) + ".new-" +
           std::to_string(::getpid());
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t max_bytes,
                                         std::string& error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = SystemError();
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    const auto too_large = [&](const std::string& size) {
        error = "is too large (" + size + " bytes; at most " + std::to_string(max_bytes) + ")";
        ::close(fd);
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
        return too_large(std::to_string(info.st_size));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // A file that grows while it is read is read no further than one
        // byte past the limit.
        if (bytes.size() > max_bytes) return too_large("more than " + std::to_string(max_bytes));
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError();
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string beside = BesideName(path);
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = SystemError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError();
    }
    if (ok && ::rename(beside.c_str(), path.c_str()) != 0) {
        ok = false;
        error = SystemError();
    }
    if (!ok) ::unlink(beside.c_str());
    return ok;
}

}  // namespace etacs::defs
