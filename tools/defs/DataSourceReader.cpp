// Reads a data source with toml++ into the file's contents. The area's
// bytes come first; a field's value then changes them only at the
// positions where it differs from what those bytes show, so a value the
// bytes already show leaves them as they are, even where the editor could
// not type it back.

#include <algorithm>
#include <map>
#include <set>

#include "DataSource.h"
#include "HexDump.h"
#include "SourceFields.h"
#include "TomlLibrary.h"
#include "menu/Cp437Text.h"

namespace etacs::defs {

namespace {

using data::DataFileKind;

constexpr std::int64_t kPageMax = 0xFF;
// What the editor shows for a value it cannot show.
constexpr std::uint8_t kUnknownShown = 168;

// The source line of line i of a string's text: its last line is the one
// its closing quotes stand on.
int LineInValue(const toml::node& node, std::string_view text, std::size_t i) {
    const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<int>(node.source().end.line) - feeds + static_cast<int>(i);
}

std::string Glyph(unsigned c) {
    if (c == ' ') return "space";
    const std::string quoted = TomlString(std::string(1, static_cast<char>(c)));
    return quoted.substr(1, quoted.size() - 2);
}

// "0-9, A": the characters a set takes, runs of three or more as ranges.
std::string TakenCharacters(const editor::CharSet& set) {
    const auto in = [&](unsigned c) {
        return editor::TypedChar(static_cast<std::uint8_t>(c)) == c &&
               editor::InSet(set, static_cast<std::uint8_t>(c));
    };
    std::string out;
    for (unsigned c = 0; c <= 0xFF; ++c) {
        if (!in(c)) continue;
        unsigned last = c;
        while (last < 0xFF && in(last + 1)) ++last;
        out += out.empty() ? "" : ", ";
        out += last >= c + 2 ? Glyph(c) + "-" + Glyph(last) : Glyph(c);
        if (last >= c + 2) c = last;
    }
    return out;
}

// The bytes of one area as the source gives them, before its fields, and as
// its fields leave them.
struct AreaValues {
    std::vector<std::uint8_t> given;
    std::span<std::uint8_t> bytes;
    bool apply = true;  // false when the bytes were wrong: the values would be judged on others
};

struct FieldKey {
    std::uint8_t area;
    std::uint8_t page;
    std::string label;
    friend auto operator<=>(const FieldKey&, const FieldKey&) = default;
};

class Reader {
public:
    Reader(DataFileKind kind, const EditorList& editor, DataSource& out);
    void ReadArea(const toml::table& table);

private:
    std::size_t NewEntry(const toml::node& at);
    std::optional<std::uint8_t> AreaOf(SourceFields& f);
    bool ReadBytes(SourceFields& f, std::uint8_t area, std::span<std::uint8_t> to);
    void ReadPage(const toml::table& table, std::uint8_t area, const AreaValues& values);
    void ReadField(const toml::table& table, std::uint8_t area, std::uint8_t page,
                   const AreaValues& values);
    const DataField* Match(const FieldKey& key, SourceFields& f);

    DataFileKind kind_;
    std::vector<DataField> fields_;
    std::map<FieldKey, std::vector<std::size_t>> by_label_;
    std::map<FieldKey, std::size_t> matched_;
    std::set<std::pair<std::uint8_t, std::uint8_t>> pages_;  // (area, page) with fields
    std::set<std::uint8_t> areas_read_;
    DataSource& out_;
};

Reader::Reader(DataFileKind kind, const EditorList& editor, DataSource& out)
    : kind_(kind), fields_(DataFieldsOf(editor, kind)), out_(out) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const DataField& d = fields_[i];
        by_label_[{d.area, d.page, d.label}].push_back(i);
        pages_.insert({d.area, d.page});
    }
}

std::size_t Reader::NewEntry(const toml::node& at) {
    out_.names.names.emplace_back();
    out_.names.lines.push_back(static_cast<int>(at.source().begin.line));
    return out_.names.names.size() - 1;
}

std::string AreaList(DataFileKind kind) {
    std::vector<std::string> names;
    for (std::uint8_t area : AreasOfDataKind(kind)) names.push_back(TomlString(AreaName(area)));
    return JoinedList(names, " and ");
}

std::optional<std::uint8_t> Reader::AreaOf(SourceFields& f) {
    const std::optional<std::string> name = f.Text("name");
    if (!name) {
        f.Missing("name");
        return std::nullopt;
    }
    const std::optional<std::uint8_t> area = AreaByName(*name);
    const std::span<const std::uint8_t> areas = AreasOfDataKind(kind_);
    if (!area || std::find(areas.begin(), areas.end(), *area) == areas.end()) {
        f.Error("name", "\"name\" is " + TomlString(*name) + "; " +
                            std::string(DataKindWhat(kind_)) + " holds the areas " +
                            AreaList(kind_));
        return std::nullopt;
    }
    if (!areas_read_.insert(*area).second) {
        f.Error("name", "the area " + TomlString(*name) + " is given twice");
        return std::nullopt;
    }
    return area;
}

bool Reader::ReadBytes(SourceFields& f, std::uint8_t area, std::span<std::uint8_t> to) {
    const toml::node* node = f.Peek("bytes");
    const std::optional<std::string> text = f.Text("bytes");
    if (!text) return node == nullptr;
    const std::optional<AreaBytes> place = BytesOfArea(area);
    const std::optional<HexError> error = ReadAddressedHexLines(*text, place->first, to);
    if (!error) return true;
    f.ErrorAtLine(LineInValue(*node, *text, error->line), "\"bytes\": " + error->message);
    return false;
}

void Reader::ReadArea(const toml::table& table) {
    const std::size_t entry = NewEntry(table);
    out_.names.names[entry] = "an area";
    SourceFields f(table, entry, out_.found);
    const std::optional<std::uint8_t> area = AreaOf(f);
    if (area) out_.names.names[entry] = std::string(AreaName(*area));
    AreaValues values;
    if (area) {
        values.bytes = AreaOfImage(out_.content.image, *area);
        values.apply = ReadBytes(f, *area, values.bytes);
        values.given.assign(values.bytes.begin(), values.bytes.end());
    }
    const toml::array* pages = f.Tables("page");
    f.RejectOthers();
    if (!area || !pages) return;
    for (const toml::node& node : *pages) ReadPage(*node.as_table(), *area, values);
}

void Reader::ReadPage(const toml::table& table, std::uint8_t area, const AreaValues& values) {
    const std::size_t entry = NewEntry(table);
    out_.names.names[entry] = std::string(AreaName(area)) + " page";
    SourceFields f(table, entry, out_.found);
    const std::optional<std::int64_t> number = f.Integer("number", 0, kPageMax);
    const toml::array* fields = f.Tables("fields");
    f.RejectOthers();
    if (!number) {
        f.Missing("number");
        return;
    }
    const auto page = static_cast<std::uint8_t>(*number);
    out_.names.names[entry] = "page " + std::to_string(page);
    if (!pages_.contains({area, page})) {
        f.Error("number", "the editor shows no field of " + std::string(BytesOfArea(area)->what) +
                              " on page " + std::to_string(page));
        return;
    }
    if (!fields) return;
    for (const toml::node& node : *fields) ReadField(*node.as_table(), area, page, values);
}

const DataField* Reader::Match(const FieldKey& key, SourceFields& f) {
    const std::string page = "page " + std::to_string(key.page);
    const auto it = by_label_.find(key);
    if (it == by_label_.end()) {
        f.Error("label", page + " of the editor shows no field " + TomlString(key.label) + " of " +
                             std::string(BytesOfArea(key.area)->what));
        return nullptr;
    }
    std::size_t& matched = matched_[key];
    if (matched == it->second.size()) {
        const std::size_t n = it->second.size();
        f.Error("label", "is given " + std::to_string(n + 1) + " times; " + page + " shows " +
                             (n == 1 ? "one such field" : std::to_string(n) + " such fields"));
        return nullptr;
    }
    return &fields_[it->second[matched++]];
}

std::string NotTaken(const DataField& field, std::uint8_t c) {
    const std::string name = TomlString(std::string(1, static_cast<char>(c)));
    const std::string kind(editor::KindName(field.kind));
    if (c == kUnknownShown)
        return name + " stands for a value a " + kind +
               " field cannot show; it can only stay where the bytes show it too";
    return "a " + kind + " field takes no " + name + "; it takes " + TakenCharacters(field.chars);
}

void ApplyValue(const DataField& field, const std::string& value, const AreaValues& values,
                SourceFields& f) {
    const auto given = std::span(values.given).subspan(field.offset, field.covered);
    const std::string shown = editor::ShownValue(field.kind, given);
    const std::string said = "\"value\" is " + TomlString(value);
    if (value.size() != shown.size()) {
        f.Error("value", said + ", " + std::to_string(value.size()) +
                             " characters; the field shows " + std::to_string(shown.size()));
        return;
    }
    const auto bytes = values.bytes.subspan(field.offset, field.covered);
    for (std::size_t p = 0; p < value.size(); ++p) {
        const auto key = static_cast<std::uint8_t>(value[p]);
        const std::optional<std::uint8_t> typed = editor::TypedChar(key);
        if (typed.value_or(key) == static_cast<std::uint8_t>(shown[p])) continue;
        if (!typed || !editor::InSet(field.chars, *typed)) {
            f.Error("value", said + ": " + NotTaken(field, key));
            return;
        }
        if (!editor::StoreTypedChar(field.kind, field.length, bytes, p, *typed)) {
            f.Error("value", said + ": the editor types nothing at position " +
                                 std::to_string(p + 1) + " of this field");
            return;
        }
    }
}

void Reader::ReadField(const toml::table& table, std::uint8_t area, std::uint8_t page,
                       const AreaValues& values) {
    const std::size_t entry = NewEntry(table);
    out_.names.names[entry] = "page " + std::to_string(page) + " field";
    SourceFields f(table, entry, out_.found);
    const std::optional<std::string> label = f.Text("label");
    const std::optional<std::string> value = f.Text("value");
    f.RejectOthers();
    if (!label) f.Missing("label");
    if (!value) f.Missing("value");
    if (!label) return;
    const FieldKey key{area, page, TrimBlanks(*label)};
    out_.names.names[entry] = "page " + std::to_string(page) + " " + TomlString(key.label);
    const DataField* field = Match(key, f);
    if (field && value && values.apply) ApplyValue(*field, *value, values, f);
}

std::optional<DataFileKind> ReadKind(SourceFields& top) {
    const std::optional<std::string> name = top.Text("kind");
    if (!name) {
        top.Missing("kind");
        return std::nullopt;
    }
    const std::optional<DataFileKind> kind = DataKindByName(*name);
    if (!kind)
        top.Error("kind", "\"kind\" is " + TomlString(*name) +
                              ", which is none of \"configuration\", \"station\" and \"radio\"");
    return kind;
}

void ReadTrailing(SourceFields& top, std::vector<std::uint8_t>& to) {
    const toml::node* node = top.Peek("trailing");
    const std::optional<std::string> text = top.Text("trailing");
    if (!text) return;
    if (const std::optional<HexError> error = ReadHexBytes(*text, to))
        top.ErrorAtLine(LineInValue(*node, *text, error->line), "\"trailing\": " + error->message);
}

}  // namespace

DataSource ReadDataSource(std::string_view text, const EditorList& editor) {
    DataSource out;
    const std::optional<toml::table> doc = ParseSource(text, out.found);
    if (!doc) return out;
    SourceFields top(*doc, kNoEntry, out.found);
    const std::optional<DataFileKind> kind = ReadKind(top);
    ReadTrailing(top, out.content.trailing);
    const toml::array* areas = top.Tables("area");
    top.RejectOthers();
    if (!kind) return out;
    out.content.kind = *kind;
    if (!areas) return out;
    Reader reader(*kind, editor, out);
    for (const toml::node& node : *areas) reader.ReadArea(*node.as_table());
    return out;
}

}  // namespace etacs::defs
