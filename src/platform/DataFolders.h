#pragma once
// Where the files installed with a program are looked for. A program that
// is run from its build tree has them beside itself; an installed one has
// them in the data folder of the prefix it is installed in, wherever that
// prefix has been moved; a copy of the program on its own still finds the
// folder the build was configured to install them in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace etacs::platform {

// The folders to look in, in order: "." (the current folder), the program's
// folder, data_from_program taken from the program's folder, then
// data_folder. Folders are given without a trailing '/', the root excepted;
// one that would come twice comes once. Without a program folder (empty)
// only "." and data_folder remain.
std::vector<std::string> DataFolders(const std::string& program_folder,
                                     std::string_view data_from_program,
                                     std::string_view data_folder);

// DataFolders() for the running program and the install layout it was
// built for.
std::vector<std::string> InstalledDataFolders();

// The path of name in the first folder where it, or its case-insensitive
// match, is there at all (also as a link that leads nowhere); name alone
// for ".". That folder decides: a file there that cannot be read is not
// passed over for a copy further on. Nothing when no folder has it.
std::optional<std::string> FindInFolders(const std::vector<std::string>& folders,
                                         const std::string& name);

// Why a name that is there cannot be opened, where a link is the cause:
// "a symbolic link to T, which does not exist", "a symbolic link in a
// loop"; empty otherwise.
std::string BrokenLink(const std::string& path);

// The folders as a message lists them: "., /usr/bin, /usr/share/x".
std::string FolderList(const std::vector<std::string>& folders);

}  // namespace etacs::platform
