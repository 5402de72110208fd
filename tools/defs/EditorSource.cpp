// The editor source read with toml++ into the list of records, and written
// back from it, by the rows of a field's table. A page's table gives its
// fields their page and, unless they say otherwise, their area.

#include <map>

#include "RecordKind.h"
#include "RecordSources.h"
#include "defs/DataLayout.h"
#include "defs/EditorRules.h"

namespace etacs::defs {

namespace {

constexpr std::string_view kFieldIndent = "  ";

constexpr std::string_view kEditorExtensions[] = {".EDT"};
constexpr std::string_view kEditorSourceKeys[] = {"page"};

// What a source leaves out, it means: the shown fields of a page numbered
// 1, 2, 3 ... in the order written, each with a click key of its own, one
// position (a hexadecimal byte two, a word four), and its page's area.

// No key gives an extended code this high, so a click key from here on is
// never typed by chance: the editor would take it for "go to that field",
// and the menus would see it first.
constexpr std::uint8_t kClickScanBase = 0xB0;

std::optional<std::uint8_t> NumberOnPage(const EditorRecord& r, const Standing& s) {
    return static_cast<std::uint8_t>(IsShownField(r) ? s.shown_before + 1 : 0);
}

KeyCode ClickKeyOfNumber(const EditorRecord& r) {
    if (r.number == 0 || r.number > 0xFF - kClickScanBase) return kNoKey;
    return {0, static_cast<std::uint8_t>(kClickScanBase + r.number)};
}

std::optional<std::uint8_t> LengthOfKind(const EditorRecord& r, const Standing&) {
    const std::optional<FieldKind> kind = KindOf(r.char_set);
    if (kind == FieldKind::HexByte) return 2;
    if (kind == FieldKind::HexWord) return 4;
    return 1;
}

// A field with bytes must say where they are; one without is at 0 unless
// it says otherwise.
std::optional<std::uint16_t> AddressWithoutBytes(const EditorRecord& r, const Standing&) {
    if (BytesOfArea(r.area)) return std::nullopt;
    return 0;
}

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

// The field's area, or its page's.
struct AreaRow {
    void Read(SourceFields& f, EditorRecord& r, const Standing& s) const {
        const bool has_area = f.Peek("area") != nullptr;
        if (const auto area = has_area ? ReadArea(f) : s.page_area) {
            r.area = *area;
        } else if (!has_area) {
            f.Error("", "has no \"area\", and its page gives none");
        }
    }
    void Put(const TableText& out, const EditorRecord& r, const Standing& s) const {
        if (r.area != s.page_area) out.Put("area", AreaValue(r.area));
    }
};

std::string KindNames() {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < kFieldKindCount; ++k)
        names.emplace_back(KindName(static_cast<FieldKind>(k)));
    return JoinedList(names, " or ");
}

// The character set: the exact set of a kind, named, or its 32 bytes.
struct CharSetRow {
    void Read(SourceFields& f, EditorRecord& r, const Standing&) const {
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
            if (const auto kind = KindByName(*name)) {
                r.char_set = SetOf(*kind);
            } else {
                f.Error("kind",
                        "\"kind\" is " + TomlString(*name) + ", which is none of " + KindNames());
            }
        } else if (!f.Peek("char_set")) {
            f.Missing("kind");
        }
    }
    void Put(const TableText& out, const EditorRecord& r, const Standing&) const {
        if (const std::optional<FieldKind> kind = KindOf(r.char_set)) {
            out.Put("kind", TomlString(KindName(*kind)));
        } else {
            out.Put("char_set", ByteArray(r.char_set));
        }
    }
};

// True or false for the bytes 1 and 0; a number for any other.
struct NoClickRow {
    void Read(SourceFields& f, EditorRecord& r, const Standing&) const {
        const toml::node* node = f.Peek("no_click");
        if (node && node->is_boolean()) {
            r.no_click = f.Flag("no_click").value_or(false) ? 1 : 0;
        } else {
            r.no_click = static_cast<std::uint8_t>(f.Integer("no_click", 0, kByteMax).value_or(0));
        }
    }
    void Put(const TableText& out, const EditorRecord& r, const Standing&) const {
        if (r.no_click == 1) {
            out.Put("no_click", "true");
        } else if (r.no_click != 0) {
            out.Put("no_click", std::to_string(r.no_click));
        }
    }
};

constexpr TextRow<&EditorRecord::label_length, &EditorRecord::label_bytes> kLabel{
    "label", "label_tail", "the label"};
constexpr AreaRow kArea;
constexpr NumberRow<&EditorRecord::address> kAddress{
    .key = "address", .fallback_of = AddressWithoutBytes, .hex = true};
constexpr CharSetRow kCharSet;
constexpr NumberRow<&EditorRecord::length> kLength{.key = "length", .fallback_of = LengthOfKind};
// The label's place is one thing.
constexpr PairRow<NumberRow<&EditorRecord::column>, NumberRow<&EditorRecord::row>> kPlace{
    {.key = "column"}, {.key = "row"}};
constexpr NumberRow<&EditorRecord::number> kNumber{.key = "number", .fallback_of = NumberOnPage};
constexpr KeyRow<&EditorRecord::hot_key_char, &EditorRecord::hot_key_scan> kClickKey{
    "click_key", ClickKeyOfNumber};
constexpr NoClickRow kNoClick;
constexpr BytesRow<&EditorRecord::spare_data> kSpareAfterLabel{"spare_after_label"};
constexpr BytesRow<&EditorRecord::spare_link> kSpareAtEnd{"spare_at_end"};

// The rows of a field's table, in the reader's order and the writer's.
constexpr std::tuple kFieldIn{kLabel,  kArea,     kAddress, kCharSet,         kLength,    kPlace,
                              kNumber, kClickKey, kNoClick, kSpareAfterLabel, kSpareAtEnd};
constexpr std::tuple kFieldOut{kLabel,  kCharSet,  kArea,    kAddress,         kLength,    kPlace,
                               kNumber, kClickKey, kNoClick, kSpareAfterLabel, kSpareAtEnd};

// The shown fields of each page so far, which a page that comes again goes
// on counting.
using ShownOnPages = std::map<std::uint8_t, std::size_t>;

void ReadPage(const toml::table& table, ShownOnPages& shown, EditorSource& out) {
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
    EditorRecord r;
    r.page = page.number;
    EditorList& list = out.definition.list;
    for (const toml::node& node : *fields) {
        ReadRecord(*node.as_table(), r, {0, shown[r.page], area}, kFieldIn, list, out);
        if (IsShownField(list.back())) ++shown[r.page];
    }
}

// Post: ReadEditorSource of the result gives list again, record for record.
std::string WriteEditorSource(const EditorList& list, const SourceHeader& header) {
    std::string out;
    PutHeader(out, header);
    ShownOnPages shown;
    std::uint8_t page_area = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EditorRecord& r = list[i];
        if (i == 0 || r.page != list[i - 1].page) {
            // Each run of fields of one page is a page table, which gives
            // the area of its first field to the others.
            page_area = r.area;
            const TableText page{out, ""};
            page.Header("page");
            page.Put("number", std::to_string(r.page));
            page.Put("area", AreaValue(page_area));
        }
        PutRecord({out, kFieldIndent}, "page.field", r, {0, shown[r.page], page_area}, kFieldOut);
        if (IsShownField(r)) ++shown[r.page];
    }
    return out;
}

struct EditorOps {
    static constexpr std::string_view kWhat = "Editor definition";
    static constexpr auto ReadSource = ReadEditorSource;
    static constexpr auto WriteSource = WriteEditorSource;
    static constexpr auto ReadFile = ReadEditorFile;
    static constexpr auto WriteFile = WriteEditorFile;
    static constexpr auto NameEntries = NameEditorEntries;
    static constexpr auto FileNames = EditorFileNames;
    static const EditorList& List(const EditorSource& read) { return read.definition.list; }
    // A source has its pages' tables; a file's pages are its runs of records.
    static Diagnostics Rules(const EditorSource& read) { return CheckEditorRules(read.definition); }
    static Diagnostics Rules(const EditorList& list) {
        return CheckEditorRules({list, PagesOfList(list)});
    }
};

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
    ShownOnPages shown;
    for (const toml::node& node : *pages) ReadPage(*node.as_table(), shown, out);
    return out;
}

constinit const DefinitionKind kEditorKind = RecordFileKind<EditorOps>(
    "editor", "editor definitions", kEditorExtensions, kEditorRecordSize, kEditorSourceKeys);

}  // namespace etacs::defs
