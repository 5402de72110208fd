#pragma once
// One file that lives in memory: the fuzzer's bytes read through the same
// calls as a file on disk, without touching the disk. Reads come in pieces
// of a size the input chooses, as reads of a real file may.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/FileOps.h"

namespace etacs::fuzz {

class MemoryFile final : public platform::FileOps {
public:
    // A path no folder on disk has, so no name lookup finds a real file.
    static constexpr const char* kPath = "/nonexistent-etacs-fuzz/FUZZ.SAV";
    // The same as a file name in its folder.
    static constexpr const char* kFolder = "/nonexistent-etacs-fuzz";
    static constexpr const char* kName = "FUZZ.SAV";

    MemoryFile(std::span<const std::uint8_t> bytes, std::size_t piece)
        : bytes_(bytes), piece_(piece == 0 ? 1 : piece) {}

    int Open(const std::string& /*path*/, int /*flags*/, mode_t /*mode*/) override {
        at_ = 0;
        return kFd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t count) override {
        if (fd != kFd) return Fail(EBADF);
        const std::size_t n = std::min({count, piece_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t Write(int /*fd*/, const void* /*buffer*/, std::size_t /*count*/) override {
        return Fail(EROFS);
    }
    int Close(int fd) override { return fd == kFd ? 0 : Fail(EBADF); }

private:
    static constexpr int kFd = 1000;
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

}  // namespace etacs::fuzz
