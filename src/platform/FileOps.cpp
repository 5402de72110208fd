/*
 * Hands each operation straight to the system call, so interrupted calls and short counts are left
 * to the caller. Overriding one method replaces just that call.
 */
#include "platform/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace etacs::platform {

int FileOps::Open(const std::string& path, int flags, mode_t mode) {
    // mode counts only when flags ask for a file to be created.
    return open(path.c_str(), flags, mode);
}

ssize_t FileOps::Read(int fd, void* buffer, std::size_t count) {
    return read(fd, buffer, count);
}

ssize_t FileOps::Write(int fd, const void* buffer, std::size_t count) {
    return write(fd, buffer, count);
}

int FileOps::Fsync(int fd) {
    return fsync(fd);
}

int FileOps::Fchmod(int fd, mode_t mode) {
    return fchmod(fd, mode);
}

int FileOps::Fchown(int fd, uid_t owner, gid_t group) {
    return fchown(fd, owner, group);
}

int FileOps::Close(int fd) {
    return close(fd);
}

int FileOps::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int FileOps::Unlink(const std::string& path) {
    return unlink(path.c_str());
}

FileOps& HostFileOps() {
    // Built on first use and shared; it has no state of its own to keep apart.
    static FileOps host;
    return host;
}

}  // namespace etacs::platform
