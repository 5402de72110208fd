#pragma once
// The system calls the program's files are made of, behind one interface,
// so that a test can make any one of them fail as a full disk, a pulled
// USB stick or a read-only folder would. Each returns what the system call
// returns and leaves errno as it does.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace etacs::platform {

class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t count);
    virtual ssize_t Write(int fd, const void* buffer, std::size_t count);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
};

// The host's own calls.
FileOps& HostFileOps();

}  // namespace etacs::platform
