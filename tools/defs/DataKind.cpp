#include "DataKind.h"

#include <cctype>

#include "DataSource.h"
#include "FileIo.h"
#include "platform/DataFolders.h"
#include "platform/DosFile.h"

namespace etacs::defs {

namespace {

std::string Capitalised(std::string_view what) {
    std::string text(what.substr(what.find(' ') + 1));
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

SourceHeader DataHeader(data::DataFileKind kind, std::string_view file_name,
                        std::string_view editor_name) {
    SourceHeader header;
    header.comments.push_back(Capitalised(DataKindWhat(kind)) + " decompiled from " +
                              CommentSafe(file_name) + ", its fields as the editor");
    header.comments.push_back("definition " + CommentSafe(editor_name) +
                              " shows them. A value changes its area's bytes only");
    header.comments.push_back("where it differs from what they show.");
    return header;
}

}  // namespace

Translation CompileData(std::string_view source, const CompileOptions& options) {
    DataSource read = ReadDataSource(source, options.editor->list);
    Translation t;
    t.names = std::move(read.names);
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    const std::vector<std::uint8_t> bytes = WriteDataFile(read.content);
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

Translation DecompileData(std::span<const std::uint8_t> file, std::string_view file_name,
                          const DecompileOptions& options) {
    Translation t;
    std::string error;
    const std::optional<DataContent> content = ReadDataFile(file, error);
    if (!content) {
        AddError(t.found, kNoEntry, error);
        return t;
    }
    if (!options.editor) {
        AddError(t.found, kNoEntry, "no editor definition to take the fields from");
        return t;
    }
    const EditorList& editor = options.editor->list;
    t.output = WriteDataSource(*content, editor,
                               DataHeader(content->kind, file_name, options.editor->file_name));
    const DataSource back = ReadDataSource(t.output, editor);
    CheckCompilesBack(t, file, back.found, WriteDataFile(back.content));
    return t;
}

std::string FindShippedEditorFile() {
    const std::string name = "TYPEQ7R2.EDT";
    const std::optional<std::string> found =
        platform::FindInFolders(platform::InstalledDataFolders(), name);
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
    if (HasErrors(read.found)) {
        const EntryNames names = EditorFileNames(read.list);
        for (const Diagnostic& d : read.found) err << FormatDiagnostic(path, names, d) << '\n';
        return std::nullopt;
    }
    const std::size_t slash = path.rfind('/');
    return EditorFields{std::move(read.list),
                        slash == std::string::npos ? path : path.substr(slash + 1)};
}

bool StartsAsDataFile(std::span<const std::uint8_t> file) {
    if (file.size() < data::kIdentificationSize) return false;
    return data::KindOfIdentification(
               {reinterpret_cast<const char*>(file.data()), data::kIdentificationSize})
        .has_value();
}

}  // namespace etacs::defs
