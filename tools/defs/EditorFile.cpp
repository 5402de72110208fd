/*
 * Finds the editor file and reads it into the field list and file name that data sources are
 * translated with, telling failures on the caller's stream.
 */
#include "EditorFile.h"

#include "FileIo.h"
#include "platform/DataFolders.h"
#include "platform/DosFile.h"

namespace etacs::defs {

std::string FindShippedEditorFile() {
    const std::string name(kShippedEditorFile);
    const std::optional<std::string> found =
        platform::FindInFolders(platform::InstalledDataFolders(), name);
    // Only a found path has its case resolved; the bare name is returned as it stands.
    return found ? platform::ResolveCaseInsensitive(*found) : name;
}

std::optional<EditorFields> LoadEditorFields(const std::string& path, std::ostream& err) {
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(path, error);
    if (!bytes) {
        err << path << ": cannot read the editor definition, whose fields a data file's "
            << "source names: " << error << " (--editor names another)\n";
        return std::nullopt;
    }
    EditorFileRead read =
        ReadEditorFile({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    // Warnings alone do not stop the load and are not shown; with an error, all the diagnostics
    // are.
    if (HasErrors(read.found)) {
        const EntryNames names = EditorFileNames(read.list);
        for (const Diagnostic& d : read.found) err << FormatDiagnostic(path, names, d) << '\n';
        return std::nullopt;
    }
    // Only the file name is kept: "data/TYPEQ7R2.EDT" gives "TYPEQ7R2.EDT".
    const std::size_t slash = path.rfind('/');
    return EditorFields{std::move(read.list),
                        slash == std::string::npos ? path : path.substr(slash + 1)};
}

}  // namespace etacs::defs
