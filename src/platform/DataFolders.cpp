#include "platform/DataFolders.h"

#include <algorithm>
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
        if (FileReadable(path)) return path;
    }
    return std::nullopt;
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
