#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/ReplacingFile.h"

namespace etacs::defs {

namespace {

std::string SystemError() {
    return std::strerror(errno);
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

std::optional<std::string> ReadInputFile(const std::string& path, std::size_t max_bytes,
                                         std::ostream& err) {
    std::string error;
    std::optional<std::string> bytes = ReadWholeFile(path, max_bytes, error);
    if (!bytes) err << path << ": cannot read: " << error << '\n';
    return bytes;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string& error) {
    // The program's own save: a link under the name, a read-only file or
    // one with other hard links is refused, and a replaced file keeps its
    // owner, group and mode.
    platform::ReplacingFile file;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (file.Create(path, platform::NameMatch::Exact) == platform::io::kOk &&
        file.Write({data, bytes.size()}) == platform::io::kOk && file.Commit() == platform::io::kOk)
        return true;
    error = platform::FileFailureWords(file.Failure());
    if (error.empty()) error = "cannot be written";
    return false;
}

}  // namespace etacs::defs
