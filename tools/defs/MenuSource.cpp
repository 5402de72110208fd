// The menu source read with toml++ into the list of records, and written
// back from it, by the rows of its two tables: a menu's title and an item.

#include "RecordKind.h"
#include "RecordSources.h"
#include "defs/MenuRules.h"

namespace etacs::defs {

namespace {

constexpr std::string_view kItemIndent = "  ";

constexpr std::string_view kMenuExtensions[] = {".MNU"};
constexpr std::string_view kMenuSourceKeys[] = {"menu", "leading_item"};

// What a source leaves out, it means: the rows' defaults, the menu's place
// as its number, and the shown items at the places 1, 2, 3 ... from the top.
std::uint8_t TitlePosition(const Standing&) {
    return 1;
}

std::uint8_t ItemPosition(const Standing& s) {
    return static_cast<std::uint8_t>(s.shown_before + 1);
}

// The position: 0 as "hidden", any other as "position".
struct PositionRow {
    std::uint8_t (*meant)(const Standing&);

    void Read(SourceFields& f, MenuRecord& r, const Standing& s) const {
        const bool hidden = f.Flag("hidden").value_or(false);
        const std::optional<std::int64_t> position = f.Integer("position", 0, kByteMax);
        r.position = meant(s);
        if (hidden && position.value_or(0) != 0) {
            f.Error("position", "a hidden entry has position 0");
        } else if (hidden || position) {
            r.position = static_cast<std::uint8_t>(position.value_or(0));
        }
    }
    void Put(const TableText& out, const MenuRecord& r, const Standing& s) const {
        if (r.position == meant(s)) return;
        if (r.position == 0) {
            out.Put("hidden", "true");
        } else {
            out.Put("position", std::to_string(r.position));
        }
    }
};

// A title's number field: the menu number, its place unless given, in the
// low byte and the remembered position in the high byte.
struct MenuNumberRow {
    void Read(SourceFields& f, MenuRecord& r, const Standing& s) const {
        const std::optional<std::int64_t> number = f.Integer("number", 0, kByteMax);
        if (!number && s.place > kByteMax) {
            f.Error("", "is menu " + std::to_string(s.place) +
                            ", past the last menu number 255; give its \"number\"");
        }
        const std::int64_t remembered = f.Integer("remembered", 0, kByteMax).value_or(0);
        r.number = static_cast<std::uint16_t>(
            (number.value_or(static_cast<std::int64_t>(s.place)) & kByteMax) | remembered << 8);
    }
    void Put(const TableText& out, const MenuRecord& r, const Standing& s) const {
        if (s.place > kByteMax || r.MenuNumber() != s.place)
            out.Put("number", std::to_string(r.MenuNumber()));
        if (r.number >> 8 != 0) out.Put("remembered", std::to_string(r.number >> 8));
    }
};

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
    .key = "kind", .fallback = static_cast<std::uint8_t>(EntryKind::Item), .min = 1};
constexpr CharacterRow<&MenuRecord::hot_letter> kHotLetter{"hot_letter"};
constexpr KeyRow<&MenuRecord::hot_key_char, &MenuRecord::hot_key_scan> kShortcut{"shortcut"};
constexpr BytesRow<&MenuRecord::spare> kSpare{"spare"};
constexpr PositionRow kTitlePlace{TitlePosition};
constexpr PositionRow kItemPlace{ItemPosition};
constexpr MenuNumberRow kMenuNumber;

// The rows of each table, in the reader's order and the writer's.
constexpr std::tuple kTitleIn{kTitleText, kTitleColumn, kTitleRow, kMenuNumber,
                              kHotLetter, kShortcut,    kSpare,    kTitlePlace};
constexpr std::tuple kTitleOut{kTitleText, kTitleColumn, kTitleRow,   kHotLetter,
                               kShortcut,  kMenuNumber,  kTitlePlace, kSpare};
constexpr std::tuple kItemIn{kItemKind,  kItemNumber, kItemText, kItemColumn, kItemRow,
                             kHotLetter, kShortcut,   kSpare,    kItemPlace};
constexpr std::tuple kItemOut{kItemNumber, kItemText, kItemColumn, kItemRow, kHotLetter,
                              kShortcut,   kItemKind, kItemPlace,  kSpare};

// Reads the items of one menu (or those before the first title).
void ReadItems(const toml::array* tables, MenuSource& out) {
    if (!tables) return;
    Standing s;
    for (const toml::node& node : *tables) {
        ReadRecord(*node.as_table(), MenuRecord{}, s, kItemIn, out.list, out);
        if (out.list.back().position != 0) ++s.shown_before;
    }
}

// Post: ReadMenuSource of the result gives list again, record for record.
std::string WriteMenuSource(const MenuList& list, const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    Standing s;
    std::string_view item_table = "leading_item";
    std::string_view item_indent;
    for (const MenuRecord& r : list) {
        if (r.IsTitle()) {
            ++s.place;
            s.shown_before = 0;
            PutRecord({out, ""}, "menu", r, s, kTitleOut);
            item_table = "menu.item";
            item_indent = kItemIndent;
            continue;
        }
        PutRecord({out, item_indent}, item_table, r, s, kItemOut);
        if (r.position != 0) ++s.shown_before;
    }
    return out;
}

struct MenuOps {
    static constexpr std::string_view kWhat = "Menu definition";
    static constexpr auto ReadSource = ReadMenuSource;
    static constexpr auto WriteSource = WriteMenuSource;
    static constexpr auto ReadFile = ReadMenuFile;
    static constexpr auto WriteFile = WriteMenuFile;
    static constexpr auto NameEntries = NameMenuEntries;
    static constexpr auto FileNames = MenuFileNames;
    static const MenuList& List(const MenuSource& read) { return read.list; }
    static Diagnostics Rules(const MenuSource& read) { return CheckMenuRules(read.list); }
    static Diagnostics Rules(const MenuList& list) { return CheckMenuRules(list); }
};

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
    Standing title;
    // A record made as MenuRecord{} is of kind 0, a title.
    for (const toml::node& node : *menus) {
        ++title.place;
        ReadItems(
            ReadRecord(*node.as_table(), MenuRecord{}, title, kTitleIn, out.list, out, "item"),
            out);
    }
    return out;
}

constinit const DefinitionKind kMenuKind = RecordFileKind<MenuOps>(
    "menu", "menu definitions", kMenuExtensions, kMenuRecordSize, kMenuSourceKeys);

}  // namespace etacs::defs
