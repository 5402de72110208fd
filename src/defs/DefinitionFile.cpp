#include "defs/DefinitionFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/DosFile.h"

namespace etacs::defs {

namespace {

namespace io = platform::io;

// The words for a failed open, read or close; the system's own where the
// DOS code says no more than that something failed.
std::string FailureWords(const platform::InFile& file, int result) {
    switch (file.Refused()) {
    case platform::NotAFile::Folder:
        return "is a folder";
    case platform::NotAFile::Special:
        return "is not a regular file";
    case platform::NotAFile::No:
        break;
    }
    switch (result) {
    case io::kFileNotFound:
        return "file not found";
    case io::kPathNotFound:
        return "path not found";
    case io::kAccessDenied:
        return "access denied";
    default:
        break;
    }
    if (file.SystemError() != 0)
        return std::string("cannot be read: ") + std::strerror(file.SystemError());
    return "I/O error " + std::to_string(result);
}

std::string TooLarge(const std::string& size) {
    return "is too large for a definition file (" + size + " bytes)";
}

}  // namespace

DefinitionFileRead ReadDefinitionFile(const std::string& path) {
    DefinitionFileRead read;
    platform::InFile file;
    if (const int result = file.Open(path); result != io::kOk) {
        read.refusal = FailureWords(file, result);
        return read;
    }
    if (file.Size() > kMaxDefinitionBytes) {
        read.refusal = TooLarge(std::to_string(file.Size()));
        return read;
    }
    // A file that grows while it is read, or says a size it does not have,
    // is read no further than one byte past the limit.
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        std::size_t got = 0;
        if (const int result = file.Read(buffer, got); result != io::kOk) {
            read.refusal = FailureWords(file, result);
            read.bytes.clear();
            return read;
        }
        if (got == 0) break;
        read.bytes.insert(read.bytes.end(), buffer.begin(),
                          buffer.begin() + static_cast<long>(got));
        if (read.bytes.size() > kMaxDefinitionBytes) {
            read.refusal = TooLarge("more than " + std::to_string(kMaxDefinitionBytes));
            read.bytes.clear();
            return read;
        }
    }
    if (const int result = file.Close(); result != io::kOk) {
        read.refusal = FailureWords(file, result);
        read.bytes.clear();
    }
    return read;
}

std::string ProgramRefusal(const Diagnostics& found, const std::vector<std::string>& names) {
    const auto refused = std::find_if(found.begin(), found.end(), ProgramRefuses);
    if (refused == found.end()) return {};
    // An entry's name and the rule it breaks read as one sentence: "menu 2
    // ("Telephone") has no shown item 10".
    std::string text = refused->entry < names.size() ? names[refused->entry] + " " : "";
    text += refused->message;
    const auto more = std::count_if(refused + 1, found.end(), ProgramRefuses);
    if (more > 0) text += " (and " + std::to_string(more) + " more)";
    return text;
}

}  // namespace etacs::defs
