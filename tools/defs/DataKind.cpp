// The data kind: where a file's areas stand in it and in the data image,
// and its translation to and from a source with the editor's fields.

#include "DataKind.h"

#include <algorithm>

#include "FileIo.h"
#include "SourceFields.h"
#include "platform/DataFolders.h"
#include "platform/DosFile.h"

namespace etacs::defs {

namespace {

// The kinds of data file, in the order of DataFileKind.
struct DataKindRow {
    DataFileKind kind;
    std::string_view name;
    std::string_view what;
    std::string_view title;  // as a decompiled source's first comment starts
};
constexpr DataKindRow kDataKinds[] = {
    {DataFileKind::Configuration, "configuration", "the configuration", "Configuration"},
    {DataFileKind::Station, "station", "the station data", "Station data"},
    {DataFileKind::Radio, "radio", "the radio parameters", "Radio parameters"},
};

// Pre: kind is one of the three. Its value is the index, so a new kind needs its row at the same
// place in kDataKinds as in the enum.
const DataKindRow& RowOf(DataFileKind kind) {
    return kDataKinds[static_cast<std::size_t>(kind)];
}

// The header's comment lines form one running text, broken by hand. Both names come from outside,
// so they go through CommentSafe before they stand in a comment.
SourceHeader DataHeader(DataFileKind kind, std::string_view file_name,
                        std::string_view editor_name) {
    SourceHeader header;
    header.comments.push_back(std::string(RowOf(kind).title) + " decompiled from " +
                              CommentSafe(file_name) + ", its fields as the editor");
    header.comments.push_back("definition " + CommentSafe(editor_name) +
                              " shows them. A value changes its area's bytes only");
    header.comments.push_back("where it differs from what they show.");
    return header;
}

}  // namespace

std::string_view DataKindName(DataFileKind kind) {
    return RowOf(kind).name;
}

std::string_view DataKindWhat(DataFileKind kind) {
    return RowOf(kind).what;
}

// The match is exact, case included: "station" is found, "Station" gives nothing.
std::optional<DataFileKind> DataKindByName(std::string_view name) {
    for (const DataKindRow& k : kDataKinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// The counterpart of ReadDataFile: both walk AreasOfDataFile in the same order, so a change to the
// order of one must be made in the other.
std::vector<std::uint8_t> WriteDataFile(const DataContent& content) {
    // The identification, then the kind's areas one after the other.
    const std::string_view id = IdentificationOf(content.kind);
    std::vector<std::uint8_t> file(id.begin(), id.end());
    for (std::uint8_t area : AreasOfDataFile(content.kind)) {
        const std::span<const std::uint8_t> bytes = AreaOfImage(content.image, area);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    file.insert(file.end(), content.trailing.begin(), content.trailing.end());
    return file;
}

std::optional<DataContent> ReadDataFile(std::span<const std::uint8_t> file, std::string& error) {
    // A file shorter than an identification is looked at only as far as it goes; an empty one
    // gives an empty view, and the lookup decides.
    const std::size_t id_size = std::min(file.size(), kIdentificationSize);
    const std::optional<DataFileKind> kind =
        KindOfIdentification({reinterpret_cast<const char*>(file.data()), id_size});
    if (!kind) {
        error = "is no data file: it starts with none of the identifications \"" +
                std::string(kConfigurationId) + "\" (configuration), \"" + std::string(kStationId) +
                "\" (station data) and \"" + std::string(kRadioId) + "\" (radio parameters)";
        return std::nullopt;
    }
    // Counted from the start of the file, identification included: it is held against the whole
    // file's size, and the trailing bytes start there.
    const std::size_t size = FileSizeOf(*kind);
    // This has to come before the copying below, as copy_n does not look for the end of the file.
    if (file.size() < size) {
        error = "the file ends after " + std::to_string(file.size()) + " of the " +
                std::to_string(size) + " bytes of " + std::string(DataKindWhat(*kind));
        return std::nullopt;
    }
    DataContent content;
    content.kind = *kind;
    // The areas stand back to back after the identification, so each one starts where the one
    // before it ended.
    std::size_t at = kIdentificationSize;
    for (std::uint8_t area : AreasOfDataFile(*kind)) {
        const std::span<std::uint8_t> bytes = AreaOfImage(content.image, area);
        std::copy_n(file.begin() + static_cast<long>(at), bytes.size(), bytes.begin());
        at += bytes.size();
    }
    // Kept so that WriteDataFile can append them again; empty when the file ends with its body.
    content.trailing.assign(file.begin() + static_cast<long>(size), file.end());
    return content;
}

std::string FindShippedEditorFile() {
    const std::string name = "TYPEQ7R2.EDT";
    const std::optional<std::string> found =
        platform::FindInFolders(platform::InstalledDataFolders(), name);
    // When no folder has the file, the bare name lets LoadEditorFields fail with a message that
    // still names what was looked for.
    return found ? platform::ResolveCaseInsensitive(*found) : name;
}

// Fails in two ways: the file cannot be read, told in one message that points to --editor, or its
// records have errors, told with a line for each diagnostic. Diagnostics that are not errors are
// printed only along with errors; when the file loads, they are dropped.
std::optional<EditorFields> LoadEditorFields(const std::string& path, std::ostream& err) {
    std::string error;
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxDefinitionBytes, error);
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
    return EditorFields{std::move(read.list), std::string(FileNameOf(path))};
}

namespace {

// Pre: options.editor is set.
Translation CompileData(std::string_view source, const CompileOptions& options) {
    DataSource read = ReadDataSource(source, options.editor->list);
    Translation t;
    // Names and diagnostics move over before the test for errors, so a failed translation still
    // has what its messages need.
    t.names = std::move(read.names);
    t.found = std::move(read.found);
    // With errors the content may be only partly filled in, so no output is made from it and
    // t.output stays empty.
    if (HasErrors(t.found)) return t;
    const std::vector<std::uint8_t> bytes = WriteDataFile(read.content);
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

// Turns the file into a source, then reads that source back and writes it as a data file again, so
// that CheckCompilesBack can hold the result against the bytes it came from.
Translation DecompileData(std::span<const std::uint8_t> file, std::string_view file_name,
                          const DecompileOptions& options) {
    Translation t;
    std::string error;
    const std::optional<DataContent> content = ReadDataFile(file, error);
    // The file is judged before the editor is asked for, so a file that is no data file is told as
    // such even when no editor is set.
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
    // Has to be the same editor the source was written with, because values find their fields by
    // its pages and labels.
    const DataSource back = ReadDataSource(t.output, editor);
    CheckCompilesBack(t, file, back.found, WriteDataFile(back.content));
    return t;
}

// The file starts with a data file's identification, which alone says
// that it is one (it may still be cut short).
bool StartsAsDataFile(std::span<const std::uint8_t> file) {
    // Needed before the view below, which takes the full length of an identification from the
    // file.
    if (file.size() < kIdentificationSize) return false;
    return KindOfIdentification({reinterpret_cast<const char*>(file.data()), kIdentificationSize})
        .has_value();
}

// The program saves station data and radio parameters as .SAV and loads a
// configuration from .CNF; which of the three a file is, its
// identification says.
constexpr std::string_view kDataExtensions[] = {".CNF", ".SAV"};
constexpr std::string_view kDataSourceKeys[] = {"kind", "area"};

}  // namespace

// constinit has the compiler refuse the table unless it is set up at compile time, so it can be
// used during static initialization, whatever the order of the source files.
constinit const DefinitionKind kDataKind = {
    .name = "data",
    .contents = "telephone data",
    .extensions = kDataExtensions,
    .record_size = 0,
    .uses_editor = true,
    .source_keys = kDataSourceKeys,
    .compile = CompileData,
    .decompile = DecompileData,
    .is_good_file = StartsAsDataFile,
};

}  // namespace etacs::defs
