#include "platform/DataFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/BuildInfo.h"
#include "platform/DosFile.h"

namespace etacs::platform {

namespace {
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void AddOnce(std::vector<std::string>& folders, std::string folder) {
    if (folder.empty()) return;
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(std::move(folder));
}
}  // namespace

std::vector<std::string> DataFolders(const std::string& program_folder,
                                     std::string_view data_from_program,
                                     std::string_view data_folder) {
    std::vector<std::string> folders{"."};
    if (!program_folder.empty()) {
        AddOnce(folders, WithoutTrailingSlash(program_folder));
        // The program's folder comes from the kernel with every link
        // resolved, so ".." can be taken away by its text alone.
        const std::filesystem::path relative(data_from_program);
        if (!relative.empty()) {
            const std::filesystem::path shared =
                (std::filesystem::path(program_folder) / relative).lexically_normal();
            AddOnce(folders, WithoutTrailingSlash(shared.string()));
        }
    }
    AddOnce(folders, WithoutTrailingSlash(std::string(data_folder)));
    return folders;
}

std::vector<std::string> InstalledDataFolders() {
    return DataFolders(ProgramFolder(), ETACS_DATA_FROM_PROGRAM, ETACS_DATA_DIR);
}

std::optional<std::string> FindInFolders(const std::vector<std::string>& folders,
                                         const std::string& name) {
    for (const std::string& folder : folders) {
        std::string path;
        if (folder != ".") {
            path = folder;
            if (path.back() != '/') path += '/';
        }
        path += name;
        struct stat st {};
        if (lstat(ResolveCaseInsensitive(path).c_str(), &st) == 0) return path;
    }
    return std::nullopt;
}

std::string BrokenLink(const std::string& path) {
    const std::string found = ResolveCaseInsensitive(path);
    struct stat st {};
    if (lstat(found.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (stat(found.c_str(), &st) == 0) return {};
    if (errno == ELOOP) return "a symbolic link in a loop";
    if (errno != ENOENT) return {};
    std::array<char, 4096> target{};
    const ssize_t n = readlink(found.c_str(), target.data(), target.size() - 1);
    if (n <= 0) return "a symbolic link to nothing";
    return "a symbolic link to " + std::string(target.data(), static_cast<std::size_t>(n)) +
           ", which does not exist";
}

std::string FolderList(const std::vector<std::string>& folders) {
    std::string list;
    for (const std::string& folder : folders) {
        if (!list.empty()) list += ", ";
        list += folder;
    }
    return list;
}

}  // namespace etacs::platform
