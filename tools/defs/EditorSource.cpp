// The editor source read with toml++ into the list of records, and written
// back from it. Every field table becomes a record even when some of its
// values are wrong, so that each message can name its entry; the caller
// discards the list then. The writer gives the keys a reader needs, and of
// the others only those that differ from what the source means without
// them.

#include "EditorSource.h"

#include <map>

#include "FieldRows.h"
#include "TomlLibrary.h"

namespace etacs::defs {

namespace {

using editor::EditorRecord;

constexpr std::int64_t kByteMax = 0xFF;
constexpr std::string_view kFieldIndent = "  ";

// What a source leaves out, it means: the shown fields of a page numbered
// 1, 2, 3 ... in the order written, each with a click key of its own, one
// position (a hexadecimal byte two, a word four), and its page's area.

// No key gives an extended code this high, so a click key from here on is
// never typed by chance: the editor would take it for "go to that field",
// and the menus would see it first.
constexpr std::uint8_t kClickScanBase = 0xB0;

KeyCode ClickKeyOfNumber(const EditorRecord& r) {
    if (r.number == 0 || r.number > 0xFF - kClickScanBase) return kNoKey;
    return {0, static_cast<std::uint8_t>(kClickScanBase + r.number)};
}

std::optional<std::uint8_t> LengthOfKind(const EditorRecord& r) {
    const std::optional<editor::FieldKind> kind = editor::KindOf(r.char_set);
    if (kind == editor::FieldKind::HexByte) return 2;
    if (kind == editor::FieldKind::HexWord) return 4;
    return 1;
}

// A field with bytes must say where they are; one without is at 0 unless
// it says otherwise.
std::optional<std::uint16_t> AddressWithoutBytes(const EditorRecord& r) {
    if (BytesOfArea(r.area)) return std::nullopt;
    return 0;
}

// Counts the shown fields of each page on the way through a list, for the
// numbers a source leaves out.
class ShownCounter {
public:
    // The number a field of this page gets by default; counts it.
    std::uint8_t DefaultNumber(std::uint8_t page, bool shown) {
        if (!shown) return 0;
        return static_cast<std::uint8_t>(++shown_[page]);
    }

private:
    std::map<std::uint8_t, std::size_t> shown_;
};

// The keys that stand for one field each. The area, by name or number, the
// kind or character set, the number counted on its page and no_click, true
// or a number, have code of their own below.
constexpr TextRow<&EditorRecord::label_length, &EditorRecord::label_bytes> kLabel{
    "label", "label_tail", "the label"};
constexpr NumberRow<&EditorRecord::address> kAddress{
    .key = "address", .fallback_of = AddressWithoutBytes, .hex = true};
constexpr NumberRow<&EditorRecord::length> kLength{.key = "length", .fallback_of = LengthOfKind};
constexpr NumberRow<&EditorRecord::column> kColumn{.key = "column"};
constexpr NumberRow<&EditorRecord::row> kRow{.key = "row"};
constexpr KeyRow<&EditorRecord::hot_key_char, &EditorRecord::hot_key_scan> kClickKey{
    "click_key", ClickKeyOfNumber};
constexpr BytesRow<&EditorRecord::spare_data> kSpareAfterLabel{"spare_after_label"};
constexpr BytesRow<&EditorRecord::spare_link> kSpareAtEnd{"spare_at_end"};

std::string AreaValue(std::uint8_t area) {
    const std::string_view name = AreaName(area);
    return name.empty() ? std::to_string(area) : TomlString(name);
}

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

std::string KindNames() {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < editor::kFieldKindCount; ++k)
        names.emplace_back(editor::KindName(static_cast<editor::FieldKind>(k)));
    return JoinedList(names, " or ");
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

// True or false for the bytes 1 and 0; a number for any other.
std::uint8_t ReadNoClick(SourceFields& f) {
    const toml::node* node = f.Peek("no_click");
    if (node && node->is_boolean()) return f.Flag("no_click").value_or(false) ? 1 : 0;
    return static_cast<std::uint8_t>(f.Integer("no_click", 0, kByteMax).value_or(0));
}

void PutNoClick(std::string& out, std::uint8_t no_click) {
    if (no_click == 1) {
        PutLine(out, kFieldIndent, "no_click", "true");
    } else if (no_click != 0) {
        PutLine(out, kFieldIndent, "no_click", std::to_string(no_click));
    }
}

void ReadField(const toml::table& table, std::uint8_t page, std::optional<std::uint8_t> page_area,
               ShownCounter& shown, EditorSource& out) {
    SourceFields f(table, out.definition.list.size(), out.found);
    EditorRecord r;
    r.page = page;
    ReadRows(f, r, kLabel);
    const bool has_area = f.Peek("area") != nullptr;
    if (const auto area = has_area ? ReadArea(f) : page_area) {
        r.area = *area;
    } else if (!has_area) {
        f.Error("", "has no \"area\", and its page gives none");
    }
    ReadRows(f, r, kAddress);
    ReadCharSet(f, r);
    ReadRows(f, r, kLength);
    // The label's place is one thing: both keys are read before either is
    // reported missing.
    const bool has_column = kColumn.Read(f, r);
    const bool has_row = kRow.Read(f, r);
    if (!has_column) f.Missing(kColumn.key);
    if (!has_row) f.Missing(kRow.key);
    const std::uint8_t meant = shown.DefaultNumber(r.page, IsShownField(r));
    r.number = static_cast<std::uint8_t>(f.Integer("number", 0, kByteMax).value_or(meant));
    ReadRows(f, r, kClickKey);
    r.no_click = ReadNoClick(f);
    ReadRows(f, r, kSpareAfterLabel, kSpareAtEnd);
    f.RejectOthers();
    out.definition.list.push_back(r);
    out.lines.push_back(static_cast<int>(table.source().begin.line));
}

void PutField(std::string& out, const EditorRecord& r, std::uint8_t page_area,
              ShownCounter& shown) {
    PutTableHeader(out, kFieldIndent, "page.field");
    PutRows(out, kFieldIndent, r, kLabel);
    if (const std::optional<editor::FieldKind> kind = editor::KindOf(r.char_set)) {
        PutLine(out, kFieldIndent, "kind", TomlString(editor::KindName(*kind)));
    } else {
        PutLine(out, kFieldIndent, "char_set", ByteArray(r.char_set));
    }
    if (r.area != page_area) PutLine(out, kFieldIndent, "area", AreaValue(r.area));
    PutRows(out, kFieldIndent, r, kAddress, kLength, kColumn, kRow);
    if (r.number != shown.DefaultNumber(r.page, IsShownField(r)))
        PutLine(out, kFieldIndent, "number", std::to_string(r.number));
    PutRows(out, kFieldIndent, r, kClickKey);
    PutNoClick(out, r.no_click);
    PutRows(out, kFieldIndent, r, kSpareAfterLabel, kSpareAtEnd);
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
            PutTableHeader(out, "", "page");
            PutLine(out, "", "number", std::to_string(r.page));
            PutLine(out, "", "area", AreaValue(page_area));
        }
        PutField(out, r, page_area, shown);
    }
    return out;
}

}  // namespace etacs::defs
