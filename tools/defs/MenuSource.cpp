// The menu source read with toml++ into the list of records, and written
// back from it. Every table becomes a record even when some of its fields
// are wrong, so that each message can name its entry; the caller discards
// the list then. The writer gives the keys a reader needs, and of the
// others only those that differ from what the source means without them.

#include "MenuSource.h"

#include "FieldRows.h"
#include "TomlLibrary.h"

namespace etacs::defs {

namespace {

using menu::MenuRecord;

constexpr std::int64_t kByteMax = 0xFF;
constexpr std::string_view kItemIndent = "  ";

// What a source leaves out, it means: the rows' defaults, the menu's place
// as its number, and the shown items at the places 1, 2, 3 ... from the top.
constexpr std::uint8_t kTitlePosition = 1;

std::uint8_t ItemPosition(std::size_t shown_before) {
    return static_cast<std::uint8_t>(shown_before + 1);
}

// The keys that stand for one field each. A title's number and remembered
// position share a field, and a position's meaning hangs on the items
// before it, so those have code of their own below.
using Text = TextRow<&MenuRecord::text_length, &MenuRecord::text_bytes>;
constexpr Text kTitleText{"title", "text_tail", "the text"};
constexpr Text kItemText{"text", "text_tail", "the text"};
constexpr NumberRow<&MenuRecord::column> kTitleColumn{.key = "column"};
constexpr NumberRow<&MenuRecord::row> kTitleRow{.key = "row", .fallback = 1};
constexpr NumberRow<&MenuRecord::column> kItemColumn{.key = "column", .fallback = 1};
constexpr NumberRow<&MenuRecord::row> kItemRow{.key = "row", .fallback = 0};
constexpr NumberRow<&MenuRecord::number> kItemNumber{.key = "number"};
// A kind 0 record is a title, which a [[menu]] table gives.
constexpr NumberRow<&MenuRecord::kind> kItemKind{
    .key = "kind", .fallback = static_cast<std::uint8_t>(menu::EntryKind::Item), .min = 1};
constexpr CharacterRow<&MenuRecord::hot_letter> kHotLetter{"hot_letter"};
constexpr KeyRow<&MenuRecord::hot_key_char, &MenuRecord::hot_key_scan> kShortcut{"shortcut"};
constexpr BytesRow<&MenuRecord::spare> kSpare{"spare"};

// An explicit position, from "hidden" or "position"; nothing when neither
// is given.
std::optional<std::uint8_t> ReadPosition(SourceFields& f) {
    const bool hidden = f.Flag("hidden").value_or(false);
    const std::optional<std::int64_t> position = f.Integer("position", 0, kByteMax);
    if (hidden && position.value_or(0) != 0) {
        f.Error("position", "a hidden entry has position 0");
        return std::nullopt;
    }
    if (hidden) return std::uint8_t{0};
    if (position) return static_cast<std::uint8_t>(*position);
    return std::nullopt;
}

void PutPosition(std::string& out, std::string_view indent, std::uint8_t position,
                 std::uint8_t meant) {
    if (position == meant) return;
    if (position == 0) {
        PutLine(out, indent, "hidden", "true");
    } else {
        PutLine(out, indent, "position", std::to_string(position));
    }
}

// Reads the items of one menu (or those before the first title).
void ReadItems(const toml::array* tables, MenuSource& out) {
    if (!tables) return;
    std::size_t shown = 0;
    for (const toml::node& node : *tables) {
        const toml::table& table = *node.as_table();
        SourceFields f(table, out.list.size(), out.found);
        MenuRecord r;
        ReadRows(f, r, kItemKind, kItemNumber, kItemText, kItemColumn, kItemRow, kHotLetter,
                 kShortcut, kSpare);
        r.position = ReadPosition(f).value_or(ItemPosition(shown));
        if (r.position != 0) ++shown;
        f.RejectOthers();
        out.list.push_back(r);
        out.lines.push_back(static_cast<int>(table.source().begin.line));
    }
}

void ReadMenu(const toml::table& table, std::size_t place, MenuSource& out) {
    SourceFields f(table, out.list.size(), out.found);
    MenuRecord r;
    r.kind = static_cast<std::uint8_t>(menu::EntryKind::Title);
    ReadRows(f, r, kTitleText, kTitleColumn, kTitleRow);
    std::optional<std::int64_t> number = f.Integer("number", 0, kByteMax);
    if (!number && place > kByteMax) {
        f.Error("", "is menu " + std::to_string(place) +
                        ", past the last menu number 255; give its \"number\"");
    }
    const std::int64_t remembered = f.Integer("remembered", 0, kByteMax).value_or(0);
    r.number = static_cast<std::uint16_t>(
        (number.value_or(static_cast<std::int64_t>(place)) & kByteMax) | remembered << 8);
    ReadRows(f, r, kHotLetter, kShortcut, kSpare);
    r.position = ReadPosition(f).value_or(kTitlePosition);
    const toml::array* items = f.Tables("item");
    f.RejectOthers();
    out.list.push_back(r);
    out.lines.push_back(static_cast<int>(table.source().begin.line));
    ReadItems(items, out);
}

void PutTitle(std::string& out, const MenuRecord& r, std::size_t place) {
    PutTableHeader(out, "", "menu");
    PutRows(out, "", r, kTitleText, kTitleColumn, kTitleRow, kHotLetter, kShortcut);
    if (place > kByteMax || r.MenuNumber() != place)
        PutLine(out, "", "number", std::to_string(r.MenuNumber()));
    if (r.number >> 8 != 0) PutLine(out, "", "remembered", std::to_string(r.number >> 8));
    PutPosition(out, "", r.position, kTitlePosition);
    PutRows(out, "", r, kSpare);
}

void PutItem(std::string& out, std::string_view table, const MenuRecord& r,
             std::size_t shown_before) {
    const std::string_view indent = table == "menu.item" ? kItemIndent : "";
    PutTableHeader(out, indent, table);
    PutRows(out, indent, r, kItemNumber, kItemText, kItemColumn, kItemRow, kHotLetter, kShortcut,
            kItemKind);
    PutPosition(out, indent, r.position, ItemPosition(shown_before));
    PutRows(out, indent, r, kSpare);
}

}  // namespace

MenuSource ReadMenuSource(std::string_view text) {
    MenuSource out;
    const std::optional<toml::table> doc = ParseSource(text, out.found);
    if (!doc) return out;
    SourceFields top(*doc, kNoEntry, out.found);
    out.unchecked = top.Flag("unchecked").value_or(false);
    const toml::array* leading = top.Tables("leading_item");
    const toml::array* menus = top.Tables("menu");
    top.RejectOthers();
    ReadItems(leading, out);
    if (!menus) return out;
    std::size_t place = 0;
    for (const toml::node& node : *menus) ReadMenu(*node.as_table(), ++place, out);
    return out;
}

std::string WriteMenuSource(const MenuList& list, const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    std::size_t place = 0;
    std::size_t shown = 0;
    std::string_view item_table = "leading_item";
    for (const MenuRecord& r : list) {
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
