// Writes a data file's contents as a source: each area's bytes in full, then
// its fields page by page, each value as the editor shows it. Read back,
// every value shows what the bytes show, so the bytes stay as they are.

#include <algorithm>

#include "DataKind.h"
#include "HexDump.h"
#include "SourceFields.h"
#include "defs/Cp437Text.h"
#include "defs/Utf8.h"

namespace etacs::defs {

namespace {

constexpr std::string_view kPageIndent = "  ";
constexpr std::string_view kFieldIndent = "    ";

std::size_t Columns(std::string_view utf8) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < utf8.size(); ++columns) NextCodePoint(utf8, at);
    return columns;
}

// One line a field, the values lined up.
void PutFields(std::string& out, std::span<const DataField* const> fields,
               std::span<const std::uint8_t> bytes) {
    std::vector<std::string> labels;
    std::size_t widest = 0;
    for (const DataField* field : fields) {
        labels.push_back("label = " + TomlString(field->label) + ",");
        widest = std::max(widest, Columns(labels.back()));
    }
    out.append(kPageIndent).append("fields = [\n");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DataField& field = *fields[i];
        const std::string value =
            ShownValue(field.kind, bytes.subspan(field.offset, field.covered));
        out.append(kFieldIndent).append("{ ").append(labels[i]);
        out.append(widest - Columns(labels[i]) + 1, ' ');
        out.append("value = ").append(TomlString(value)).append(" },\n");
    }
    out.append(kPageIndent).append("]\n");
}

void PutArea(std::string& out, std::uint8_t area, std::span<const std::uint8_t> bytes,
             const std::vector<DataField>& fields) {
    const AreaBytes place = *BytesOfArea(area);
    const TableText table{out, ""};
    table.Header("area");
    table.Put("name", TomlString(AreaName(area)));
    table.Put("bytes", "'''\n" + HexLines(bytes, place.first) + "'''");
    // The pages in the order the editor lists their first field of this area.
    std::vector<std::uint8_t> pages;
    for (const DataField& field : fields) {
        if (field.area == area && std::find(pages.begin(), pages.end(), field.page) == pages.end())
            pages.push_back(field.page);
    }
    for (std::uint8_t page : pages) {
        std::vector<const DataField*> shown;
        for (const DataField& field : fields)
            if (field.area == area && field.page == page) shown.push_back(&field);
        const TableText page_table{out, kPageIndent};
        page_table.Header("area.page");
        page_table.Put("number", std::to_string(page));
        PutFields(out, shown, bytes);
    }
}

}  // namespace

std::string WriteDataSource(const DataContent& content, const EditorList& editor,
                            const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    const TableText top{out, ""};
    top.Put("kind", TomlString(DataKindName(content.kind)));
    if (!content.trailing.empty()) {
        out += "# Bytes after the data, which the program does not read.\n";
        top.Put("trailing", "'''\n" + HexLines(content.trailing, std::nullopt) + "'''");
    }
    const std::vector<DataField> fields = DataFieldsOf(editor, content.kind);
    for (std::uint8_t area : AreasOfDataFile(content.kind))
        PutArea(out, area, AreaOfImage(content.image, area), fields);
    return out;
}

}  // namespace etacs::defs
