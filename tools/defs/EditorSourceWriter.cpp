// Writes the list of records as a source: the fields a reader needs, and
// of the others only those that differ from what the source would mean
// without them.

#include <cstdio>

#include "EditorSource.h"
#include "menu/Cp437Text.h"

namespace etacs::defs {

namespace {

using editor::EditorRecord;

constexpr std::string_view kFieldIndent = "  ";

void Put(std::string& out, std::string_view key, const std::string& value) {
    PutLine(out, kFieldIndent, key, value);
}

std::string AreaValue(std::uint8_t area) {
    const std::string_view name = AreaName(area);
    return name.empty() ? std::to_string(area) : TomlString(name);
}

std::string Address(std::uint16_t address) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(address));
    return buffer;
}

// The characters the length byte covers, then any bytes after them that
// are not 0, and the length byte itself only when it says more than the
// record holds.
void PutLabel(std::string& out, const EditorRecord& r) {
    const std::string label = r.Label();
    Put(out, "label", TomlString(label));
    const auto tail = WithoutTrailingZeros(std::span(r.label_bytes).subspan(label.size()));
    if (!tail.empty()) Put(out, "label_tail", ByteArray(tail));
    if (r.label_length != label.size()) Put(out, "raw_length", std::to_string(r.label_length));
}

void PutData(std::string& out, const EditorRecord& r, std::uint8_t page_area) {
    const std::optional<editor::FieldKind> kind = editor::KindOf(r.char_set);
    if (kind) {
        Put(out, "kind", TomlString(editor::KindName(*kind)));
    } else {
        Put(out, "char_set", ByteArray(r.char_set));
    }
    if (r.area != page_area) Put(out, "area", AreaValue(r.area));
    if (BytesOfArea(r.area) || r.address != 0) Put(out, "address", Address(r.address));
    if (r.length != editor_default::Length(kind)) Put(out, "length", std::to_string(r.length));
}

void PutPlace(std::string& out, const EditorRecord& r, ShownCounter& shown) {
    Put(out, "column", std::to_string(r.column));
    Put(out, "row", std::to_string(r.row));
    if (r.number != shown.DefaultNumber(r.page, IsShownField(r)))
        Put(out, "number", std::to_string(r.number));
    // Its name, or the two numbers: both are what a source writes.
    if (ClickKeyOf(r) != editor_default::ClickKey(r.number))
        Put(out, "click_key", DescribeKey(ClickKeyOf(r)));
    if (r.no_click == 1) {
        Put(out, "no_click", "true");
    } else if (r.no_click != 0) {
        Put(out, "no_click", std::to_string(r.no_click));
    }
}

void PutSpare(std::string& out, std::string_view key, std::span<const std::uint8_t> bytes) {
    const auto spare = WithoutTrailingZeros(bytes);
    if (!spare.empty()) Put(out, key, ByteArray(spare));
}

}  // namespace

std::string WriteEditorSource(const EditorList& list, const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    ShownCounter shown;
    std::uint8_t page_area = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EditorRecord& r = list[i];
        if (i == 0 || r.page != list[i - 1].page) {
            // Each run of fields of one page is a page table, which gives
            // the area of its first field to the others.
            page_area = r.area;
            out += "\n[[page]]\n";
            PutLine(out, "", "number", std::to_string(r.page));
            PutLine(out, "", "area", AreaValue(page_area));
        }
        out.append("\n").append(kFieldIndent).append("[[page.field]]\n");
        PutLabel(out, r);
        PutData(out, r, page_area);
        PutPlace(out, r, shown);
        PutSpare(out, "spare_after_label", r.spare_data);
        PutSpare(out, "spare_at_end", r.spare_link);
    }
    return out;
}

}  // namespace etacs::defs
