// Reads an editor source with toml++ into the list of records. Every field
// table becomes a record even when some of its values are wrong, so that
// each message can name its entry; the caller discards the list then.

#include <algorithm>

#include "EditorSource.h"
#include "SourceFields.h"
#include "TomlLibrary.h"
#include "menu/Cp437Text.h"

namespace etacs::defs {

namespace {

constexpr std::int64_t kByteMax = 0xFF;
constexpr std::int64_t kWordMax = 0xFFFF;

using editor::EditorRecord;

// An area by its name or its number.
std::optional<std::uint8_t> ReadArea(SourceFields& f) {
    const toml::node* node = f.Peek("area");
    if (!node || !node->is_string()) {
        const std::optional<std::int64_t> number = f.Integer("area", 0, kByteMax);
        if (!number) return std::nullopt;
        return static_cast<std::uint8_t>(*number);
    }
    const std::optional<std::string> name = f.Text("area");
    if (!name) return std::nullopt;
    if (const auto area = AreaByName(*name)) return area;
    f.Error("area", "\"area\" is " + TomlString(*name) +
                        ", which names no area; write \"customer\", \"country 1\" to "
                        "\"country 4\", \"radio\", \"none\" or a number");
    return std::nullopt;
}

void ReadLabel(SourceFields& f, EditorRecord& r) {
    const std::optional<std::string> label = f.Text("label");
    const std::vector<std::uint8_t> tail =
        f.Bytes("label_tail", editor::kLabelMax).value_or(std::vector<std::uint8_t>{});
    const std::optional<std::int64_t> length = f.Integer("raw_length", 0, kByteMax);
    if (!label) {
        f.Missing("label");
        return;
    }
    if (label->size() > editor::kLabelMax) {
        f.Error("label", "\"label\" is " + std::to_string(label->size()) +
                             " characters long; at most " + std::to_string(editor::kLabelMax));
        return;
    }
    if (label->size() + tail.size() > editor::kLabelMax) {
        f.Error("label_tail", "the label and \"label_tail\" come to " +
                                  std::to_string(label->size() + tail.size()) + " bytes; at most " +
                                  std::to_string(editor::kLabelMax));
        return;
    }
    r.SetLabel(*label);
    std::copy(tail.begin(), tail.end(), r.label_bytes.begin() + static_cast<long>(label->size()));
    if (length) r.label_length = static_cast<std::uint8_t>(*length);
}

std::string KindNames() {
    std::string names;
    for (std::size_t k = 0; k < editor::kFieldKindCount; ++k) {
        names += k == 0 ? "" : k + 1 == editor::kFieldKindCount ? " or " : ", ";
        names += editor::KindName(static_cast<editor::FieldKind>(k));
    }
    return names;
}

// The character set: the exact set of a kind, named, or its 32 bytes.
void ReadCharSet(SourceFields& f, EditorRecord& r) {
    const std::optional<std::string> name = f.Text("kind");
    const auto raw = f.Bytes("char_set", r.char_set.size());
    if (name && raw) {
        f.Error("char_set", "a field has \"kind\" or \"char_set\", not both");
    } else if (raw && raw->size() != r.char_set.size()) {
        f.Error("char_set",
                "\"char_set\" must be 32 numbers 0 to 255: bit c mod 8 of number "
                "c div 8 is character c");
    } else if (raw) {
        std::copy(raw->begin(), raw->end(), r.char_set.begin());
    } else if (name) {
        if (const auto kind = editor::KindByName(*name)) {
            r.char_set = editor::SetOf(*kind);
        } else {
            f.Error("kind",
                    "\"kind\" is " + TomlString(*name) + ", which is none of " + KindNames());
        }
    } else if (!f.Peek("char_set")) {
        f.Missing("kind");
    }
}

void ReadData(SourceFields& f, EditorRecord& r, std::optional<std::uint8_t> page_area) {
    const bool has_area = f.Peek("area") != nullptr;
    if (const auto area = has_area ? ReadArea(f) : page_area) {
        r.area = *area;
    } else if (!has_area) {
        f.Error("", "has no \"area\", and its page gives none");
    }
    const std::optional<std::int64_t> address = f.Integer("address", 0, kWordMax);
    if (!address && BytesOfArea(r.area)) f.Missing("address");
    r.address = static_cast<std::uint16_t>(address.value_or(0));
    ReadCharSet(f, r);
    const std::optional<std::int64_t> length = f.Integer("length", 0, kByteMax);
    r.length = length ? static_cast<std::uint8_t>(*length)
                      : editor_default::Length(editor::KindOf(r.char_set));
}

std::uint8_t ReadNoClick(SourceFields& f) {
    const toml::node* node = f.Peek("no_click");
    if (node && node->is_boolean()) return f.Flag("no_click").value_or(false) ? 1 : 0;
    return static_cast<std::uint8_t>(f.Integer("no_click", 0, kByteMax).value_or(0));
}

// Where the field stands, its number and its click key.
void ReadPlace(SourceFields& f, EditorRecord& r, ShownCounter& shown) {
    const std::optional<std::int64_t> column = f.Integer("column", 0, kWordMax);
    const std::optional<std::int64_t> row = f.Integer("row", 0, kWordMax);
    if (!column) f.Missing("column");
    if (!row) f.Missing("row");
    r.column = static_cast<std::uint16_t>(column.value_or(0));
    r.row = static_cast<std::uint16_t>(row.value_or(0));
    const std::uint8_t meant = shown.DefaultNumber(r.page, IsShownField(r));
    r.number = static_cast<std::uint8_t>(f.Integer("number", 0, kByteMax).value_or(meant));
    const KeyCode key = f.Key("click_key").value_or(editor_default::ClickKey(r.number));
    r.hot_key_char = key.ch;
    r.hot_key_scan = key.scan;
    r.no_click = ReadNoClick(f);
}

template <std::size_t N>
void ReadSpare(SourceFields& f, std::string_view key, std::array<std::uint8_t, N>& to) {
    const auto bytes = f.Bytes(key, N).value_or(std::vector<std::uint8_t>{});
    std::copy(bytes.begin(), bytes.end(), to.begin());
}

void ReadField(const toml::table& table, std::uint8_t page, std::optional<std::uint8_t> page_area,
               ShownCounter& shown, EditorSource& out) {
    SourceFields f(table, out.definition.list.size(), out.found);
    EditorRecord r;
    r.page = page;
    ReadLabel(f, r);
    ReadData(f, r, page_area);
    ReadPlace(f, r, shown);
    ReadSpare(f, "spare_after_label", r.spare_data);
    ReadSpare(f, "spare_at_end", r.spare_link);
    f.RejectOthers();
    out.definition.list.push_back(r);
    out.lines.push_back(static_cast<int>(table.source().begin.line));
}

void ReadPage(const toml::table& table, ShownCounter& shown, EditorSource& out) {
    Diagnostics found;
    SourceFields f(table, kNoEntry, found);
    EditorPage page;
    page.line = static_cast<int>(table.source().begin.line);
    const std::optional<std::int64_t> number = f.Integer("number", 0, kByteMax);
    if (!number) f.Missing("number");
    page.number = static_cast<std::uint8_t>(number.value_or(0));
    // Menu 3's text for the page, for whoever reads the source: the window
    // takes its title from the menu file, and the editor file has no room.
    f.Text("title");
    const std::optional<std::uint8_t> area = f.Peek("area") ? ReadArea(f) : std::nullopt;
    const toml::array* fields = f.Tables("field");
    f.RejectOthers();
    // The page has no entry of its own; its messages name it.
    const std::string name = number ? "page " + std::to_string(*number) : "a page";
    for (Diagnostic& d : found) d.message = name + ": " + d.message;
    out.found.insert(out.found.end(), found.begin(), found.end());
    out.definition.pages.push_back(page);
    if (!fields) return;
    for (const toml::node& node : *fields)
        ReadField(*node.as_table(), page.number, area, shown, out);
}

}  // namespace

EditorSource ReadEditorSource(std::string_view text) {
    EditorSource out;
    const std::optional<toml::table> doc = ParseSource(text, out.found);
    if (!doc) return out;
    SourceFields top(*doc, kNoEntry, out.found);
    out.unchecked = top.Flag("unchecked").value_or(false);
    const toml::array* pages = top.Tables("page");
    top.RejectOthers();
    if (!pages) return out;
    ShownCounter shown;
    for (const toml::node& node : *pages) ReadPage(*node.as_table(), shown, out);
    return out;
}

bool IsEditorSourceText(std::string_view text) {
    Diagnostics found;
    const std::optional<toml::table> doc = ParseSource(text, found);
    return doc && doc->contains("page");
}

}  // namespace etacs::defs
