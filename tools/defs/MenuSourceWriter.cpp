// Writes the list of records as a source: the fields a reader needs, and
// of the others only those that differ from what the source would mean
// without them.

#include <string_view>

#include "MenuSource.h"
#include "menu/Cp437Text.h"
#include "menu/KeyCode.h"

namespace etacs::defs {

namespace {

constexpr std::string_view kItemIndent = "  ";

void Put(std::string& out, std::string_view indent, std::string_view key,
         const std::string& value) {
    PutLine(out, indent, key, value);
}

// The text as the source has it: the characters the length byte covers,
// then any bytes after them that are not 0, and the length byte itself
// only when it says more than the record holds.
void PutText(std::string& out, std::string_view indent, std::string_view key,
             const menu::MenuRecord& r) {
    const std::string text = r.Text();
    Put(out, indent, key, TomlString(text));
    const auto tail = WithoutTrailingZeros(std::span(r.text_bytes).subspan(text.size()));
    if (!tail.empty()) Put(out, indent, "text_tail", ByteArray(tail));
    if (r.text_length != text.size()) Put(out, indent, "raw_length", std::to_string(r.text_length));
}

void PutKeys(std::string& out, std::string_view indent, const menu::MenuRecord& r) {
    if (r.hot_letter != 0)
        Put(out, indent, "hot_letter", TomlString(std::string(1, static_cast<char>(r.hot_letter))));
    const KeyCode key{r.hot_key_char, r.hot_key_scan};
    if (key == kNoKey) return;
    // Its name, or the two numbers: both are what a source writes.
    Put(out, indent, "shortcut", DescribeKey(key));
}

void PutPosition(std::string& out, std::string_view indent, std::uint8_t position,
                 std::uint8_t meant) {
    if (position == meant) return;
    if (position == 0) {
        Put(out, indent, "hidden", "true");
    } else {
        Put(out, indent, "position", std::to_string(position));
    }
}

void PutSpare(std::string& out, std::string_view indent, const menu::MenuRecord& r) {
    const auto spare = WithoutTrailingZeros(r.spare);
    if (!spare.empty()) Put(out, indent, "spare", ByteArray(spare));
}

void PutTitle(std::string& out, const menu::MenuRecord& r, std::size_t place) {
    out += "\n[[menu]]\n";
    PutText(out, "", "title", r);
    Put(out, "", "column", std::to_string(r.column));
    if (r.row != source_default::kTitleRow) Put(out, "", "row", std::to_string(r.row));
    PutKeys(out, "", r);
    if (place > 0xFF || r.MenuNumber() != place)
        Put(out, "", "number", std::to_string(r.MenuNumber()));
    if (r.number >> 8 != 0) Put(out, "", "remembered", std::to_string(r.number >> 8));
    PutPosition(out, "", r.position, source_default::kTitlePosition);
    PutSpare(out, "", r);
}

void PutItem(std::string& out, std::string_view table, const menu::MenuRecord& r,
             std::size_t shown_before) {
    const std::string_view indent = table == "menu.item" ? kItemIndent : "";
    out.append("\n").append(indent).append("[[").append(table).append("]]\n");
    Put(out, indent, "number", std::to_string(r.number));
    PutText(out, indent, "text", r);
    if (r.column != source_default::kItemColumn)
        Put(out, indent, "column", std::to_string(r.column));
    if (r.row != source_default::kItemRow) Put(out, indent, "row", std::to_string(r.row));
    PutKeys(out, indent, r);
    if (r.kind != source_default::kItemKind) Put(out, indent, "kind", std::to_string(r.kind));
    PutPosition(out, indent, r.position, source_default::ItemPosition(shown_before));
    PutSpare(out, indent, r);
}

}  // namespace

std::string WriteMenuSource(const MenuList& list, const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    std::size_t place = 0;
    std::size_t shown = 0;
    std::string_view item_table = "leading_item";
    for (const menu::MenuRecord& r : list) {
        if (r.IsTitle()) {
            PutTitle(out, r, ++place);
            item_table = "menu.item";
            shown = 0;
            continue;
        }
        PutItem(out, item_table, r, shown);
        if (r.position != 0) ++shown;
    }
    return out;
}

}  // namespace etacs::defs
