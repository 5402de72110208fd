#include "data/WorkingFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "data/TextLineReader.h"
#include "platform/Cp437.h"
#include "platform/ReplacingFile.h"

namespace etacs::data {

namespace {

std::string CurrentFolder() {
    std::array<char, 4096> buffer{};
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string(".");
}

}  // namespace

std::string HostFileName(const std::string& cp437_name) {
    return platform::Cp437TextToUtf8(cp437_name);
}

bool StaysInFolder(std::string_view typed) {
    return typed.find_first_of("/\\:") == std::string_view::npos;
}

std::optional<std::string> WorkingFolder::PathOf(const std::string& typed, std::uint16_t number,
                                                 ui::ErrorReport& refusal) const {
    if (!StaysInFolder(typed)) {
        refusal = {number,
                   typed + ": a folder or drive in the name; data files stay in " + Shown()};
        return std::nullopt;
    }
    const std::string name = HostFileName(typed);
    if (host_path_.empty()) return name;
    return host_path_.back() == '/' ? host_path_ + name : host_path_ + "/" + name;
}

ui::ErrorReport WorkingFolder::Report(std::uint16_t number, const std::string& typed,
                                      const platform::FileFailure& failure,
                                      std::string_view what) const {
    std::string words = platform::FileFailureWords(failure);
    if (words.empty()) words = what;
    std::string cause = typed;
    if (!words.empty()) cause += ": " + words;
    return {number, cause + " (in " + Shown() + ")"};
}

bool WorkingFolder::Holds(const std::string& typed) const {
    ui::ErrorReport refusal;
    const std::optional<std::string> path = PathOf(typed, 0, refusal);
    struct stat st {};
    return path && !typed.empty() &&
           lstat(platform::ResolveCaseInsensitive(*path).c_str(), &st) == 0;
}

void WorkingFolder::RemoveStaleTemporaries() const {
    platform::RemoveStaleTemporaries(ops_, host_path_);
}

std::string WorkingFolder::Shown() const {
    std::string path = host_path_;
    if (path.empty())
        path = CurrentFolder();
    else if (path.front() != '/')
        path = CurrentFolder() + "/" + path;
    // The host's UTF-8, as the screen's characters.
    return DecodeTextLine(path, false);
}

}  // namespace etacs::data
