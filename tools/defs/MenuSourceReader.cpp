// Reads a menu source with toml++ into the list of records. Every table
// becomes a record even when some of its fields are wrong, so that each
// message can name its entry; the caller discards the list then.

#include <algorithm>

#include "MenuSource.h"
#include "SourceFields.h"
#include "TomlLibrary.h"
#include "menu/Cp437Text.h"

namespace etacs::defs {

namespace {

constexpr std::int64_t kByteMax = 0xFF;
constexpr std::int64_t kWordMax = 0xFFFF;

// Looks at all three keys before the first return, so a bad tail or length is still examined when
// the text is missing or too long. On those returns the record's text stays as it was.
void ReadText(SourceFields& f, std::string_view key, menu::MenuRecord& r) {
    const std::optional<std::string> text = f.Text(key);
    const std::vector<std::uint8_t> tail =
        f.Bytes("text_tail", menu::kMenuTextMax).value_or(std::vector<std::uint8_t>{});
    const std::optional<std::int64_t> length = f.Integer("raw_length", 0, kByteMax);
    if (!text) {
        f.Missing(key);
        return;
    }
    if (text->size() > menu::kMenuTextMax) {
        f.Error(key, std::string(1, '"').append(key).append("\" is ") +
                         std::to_string(text->size()) + " characters long; at most " +
                         std::to_string(menu::kMenuTextMax));
        return;
    }
    // Text and tail share text_bytes, so their sum has to fit as well; this bounds the copy below.
    if (text->size() + tail.size() > menu::kMenuTextMax) {
        f.Error("text_tail", "the text and \"text_tail\" come to " +
                                 std::to_string(text->size() + tail.size()) + " bytes; at most " +
                                 std::to_string(menu::kMenuTextMax));
        return;
    }
    // The tail goes in right behind the text: after 5 characters it starts at text_bytes[5]. A
    // given raw_length is stored last, to replace the length that goes with the text, so 5
    // characters can stand under a length byte of 200.
    r.SetText(*text);
    std::copy(tail.begin(), tail.end(), r.text_bytes.begin() + static_cast<long>(text->size()));
    if (length) r.text_length = static_cast<std::uint8_t>(*length);
}

// Fields that titles and items share.
void ReadKeys(SourceFields& f, menu::MenuRecord& r) {
    r.hot_letter = f.Character("hot_letter").value_or(0);
    const KeyCode key = f.Key("shortcut").value_or(kNoKey);
    r.hot_key_char = key.ch;
    r.hot_key_scan = key.scan;
    // A shorter array fills spare from the front, and the bytes behind it keep what the record
    // had.
    const auto spare = f.Bytes("spare", r.spare.size()).value_or(std::vector<std::uint8_t>{});
    std::copy(spare.begin(), spare.end(), r.spare.begin());
}

// An explicit position, from "hidden" or "position"; nothing when neither
// is given.
std::optional<std::uint8_t> ReadPosition(SourceFields& f) {
    const bool hidden = f.Flag("hidden").value_or(false);
    const std::optional<std::int64_t> position = f.Integer("position", 0, kByteMax);
    // Giving both is accepted when they agree, as hidden with position 0. Hidden with position 3
    // is an error, and the caller then falls back to its default place.
    if (hidden && position.value_or(0) != 0) {
        f.Error("position", "a hidden entry has position 0");
        return std::nullopt;
    }
    if (hidden) return std::uint8_t{0};
    if (position) return static_cast<std::uint8_t>(*position);
    return std::nullopt;
}

// Reads the items of one menu (or those before the first title). Shown
// items without a position get the next place from the top.
void ReadItems(const toml::array* tables, MenuSource& out) {
    if (!tables) return;
    // Counts afresh on each call, so places start over in every menu.
    std::size_t shown = 0;
    for (const toml::node& node : *tables) {
        // Dereferenced unchecked: this relies on Tables giving only arrays whose nodes are tables.
        const toml::table& table = *node.as_table();
        // The list's size before the push is the index this record will have, which ties messages
        // to the right entry.
        SourceFields f(table, out.list.size(), out.found);
        menu::MenuRecord r;
        // The range starts at 1 because kind 0 is a title, and an item stored so would begin a new
        // menu.
        r.kind = static_cast<std::uint8_t>(
            f.Integer("kind", 1, kByteMax).value_or(source_default::kItemKind));
        const auto number = f.Integer("number", 0, kWordMax);
        if (!number) f.Missing("number");
        r.number = static_cast<std::uint16_t>(number.value_or(0));
        ReadText(f, "text", r);
        r.column = static_cast<std::uint16_t>(
            f.Integer("column", 0, kWordMax).value_or(source_default::kItemColumn));
        r.row = static_cast<std::uint16_t>(
            f.Integer("row", 0, kWordMax).value_or(source_default::kItemRow));
        ReadKeys(f, r);
        // Hidden items take no place, but one with an explicit position counts as shown. Three
        // items giving nothing, hidden and nothing get 1, 0 and 2; with position 7 in the middle
        // they get 1, 7 and 3.
        r.position = ReadPosition(f).value_or(source_default::ItemPosition(shown));
        if (r.position != 0) ++shown;
        f.RejectOthers();
        // Pushed in step with lines, so that lines[i] is the source line of list[i].
        out.list.push_back(r);
        out.lines.push_back(static_cast<int>(table.source().begin.line));
    }
}

void ReadMenu(const toml::table& table, std::size_t place, MenuSource& out) {
    SourceFields f(table, out.list.size(), out.found);
    menu::MenuRecord r;
    r.kind = static_cast<std::uint8_t>(menu::EntryKind::Title);
    ReadText(f, "title", r);
    const auto column = f.Integer("column", 0, kWordMax);
    // Reported as missing, yet reading goes on with 0 so that the later keys are checked too.
    if (!column) f.Missing("column");
    r.column = static_cast<std::uint16_t>(column.value_or(0));
    r.row = static_cast<std::uint16_t>(
        f.Integer("row", 0, kWordMax).value_or(source_default::kTitleRow));
    std::optional<std::int64_t> number = f.Integer("number", 0, kByteMax);
    // Only a menu that relies on its place can run out of numbers; the 256th is fine when it gives
    // its own.
    if (!number && place > kByteMax) {
        f.Error("", "is menu " + std::to_string(place) +
                        ", past the last menu number 255; give its \"number\"");
    }
    const std::int64_t remembered = f.Integer("remembered", 0, kByteMax).value_or(0);
    // Number 3 with remembered 2 gives 0x0203. The mask keeps a place above 255 from spilling into
    // the high byte.
    r.number = static_cast<std::uint16_t>(
        (number.value_or(static_cast<std::int64_t>(place)) & kByteMax) | remembered << 8);
    ReadKeys(f, r);
    r.position = ReadPosition(f).value_or(source_default::kTitlePosition);
    const toml::array* items = f.Tables("item");
    f.RejectOthers();
    // The title must join the list before its items, since a record belongs to a menu only by
    // following its title.
    out.list.push_back(r);
    out.lines.push_back(static_cast<int>(table.source().begin.line));
    ReadItems(items, out);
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
    // Leading items are read first because they stand before the first title in the file. A source
    // with neither key gives an empty list and no error here.
    ReadItems(leading, out);
    if (!menus) return out;
    std::size_t place = 0;
    // Places count from 1, so the first menu without a number becomes menu 1.
    for (const toml::node& node : *menus) ReadMenu(*node.as_table(), ++place, out);
    return out;
}

// Tells by the top-level keys alone, whatever they hold. Text that doesn't parse is simply not a
// menu source, and its messages are dropped.
bool IsMenuSourceText(std::string_view text) {
    Diagnostics ignored;
    const std::optional<toml::table> doc = ParseSource(text, ignored);
    return doc && (doc->contains("menu") || doc->contains("leading_item"));
}

}  // namespace etacs::defs
