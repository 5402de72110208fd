#pragma once
// The host's file calls, with one of them told to fail the way a full
// disk, a pulled stick or a read-only folder makes it fail. Counts reach
// every call, so a test can fail the n-th write of a save.

#include <fcntl.h>

#include <cerrno>
#include <cstddef>

#include "platform/FileOps.h"

namespace etacs::support {

class FailingFiles final : public platform::FileOps {
public:
    enum class Fault {
        None,
        CreateDenied,
        ShortWrite,
        DiskFull,
        FsyncFails,
        CloseFails,
        RenameFails,
        ReadFails,
        ChownFails
    };

    Fault fault = Fault::None;
    // The write (ShortWrite, DiskFull) or read (ReadFails) that fails,
    // counted from 0 over the whole life of the object.
    int at_call = 0;

    int Open(const std::string& path, int flags, mode_t mode) override {
        if (fault == Fault::CreateDenied && (flags & O_CREAT)) return Fail(EACCES);
        ++opens;
        return FileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t count) override {
        const int call = writes++;
        if (call == at_call && fault == Fault::DiskFull) return Fail(ENOSPC);
        // The disk fills in the middle of a block: part of it is written,
        // and every write after that finds no room.
        if (call == at_call && fault == Fault::ShortWrite)
            return FileOps::Write(fd, buffer, count / 2);
        if (call > at_call && fault == Fault::ShortWrite) return Fail(ENOSPC);
        return FileOps::Write(fd, buffer, count);
    }
    ssize_t Read(int fd, void* buffer, std::size_t count) override {
        if (reads++ == at_call && fault == Fault::ReadFails) return Fail(EIO);
        return FileOps::Read(fd, buffer, count);
    }
    int Fsync(int fd) override {
        return fault == Fault::FsyncFails ? Fail(EIO) : FileOps::Fsync(fd);
    }
    // As for a user who may not give a file away.
    int Fchown(int fd, uid_t owner, gid_t group) override {
        return fault == Fault::ChownFails ? Fail(EPERM) : FileOps::Fchown(fd, owner, group);
    }
    int Close(int fd) override {
        const int result = FileOps::Close(fd);
        return fault == Fault::CloseFails ? Fail(EIO) : result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return fault == Fault::RenameFails ? Fail(EXDEV) : FileOps::Rename(from, to);
    }

    int opens = 0;
    int writes = 0;
    int reads = 0;

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
};

}  // namespace etacs::support
