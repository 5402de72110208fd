// Reads a data source with toml++ into the file's contents. The area's
// bytes come first; a field's value then changes them only at the
// positions where it differs from what those bytes show, so a value the
// bytes already show leaves them as they are, even where the editor could
// not type it back.

#include <algorithm>
#include <map>
#include <set>

#include "DataKind.h"
#include "HexDump.h"
#include "SourceFields.h"
#include "TomlLibrary.h"
#include "defs/Cp437Text.h"

namespace etacs::defs {

namespace {

// What the editor shows for a value it cannot show.
constexpr std::uint8_t kUnknownShown = 168;

// A character as a message lists it: what TomlString gives, without the quotes around it. A blank
// is spelled out, since it could not be seen in a list.
std::string Glyph(unsigned c) {
    if (c == ' ') return "space";
    const std::string quoted = TomlString(std::string(1, static_cast<char>(c)));
    return quoted.substr(1, quoted.size() - 2);
}

// "0-9, A": the characters a set takes, runs of three or more as ranges.
std::string TakenCharacters(const CharSet& set) {
    // Counts only characters that typing leaves as they are; one that typing changes into another
    // or refuses is not listed, even if the set has it.
    const auto in = [&](unsigned c) {
        return TypedChar(static_cast<std::uint8_t>(c)) == c &&
               InSet(set, static_cast<std::uint8_t>(c));
    };
    std::string out;
    // c is wider than a byte so that the loop can pass 0xFF and end.
    for (unsigned c = 0; c <= 0xFF; ++c) {
        if (!in(c)) continue;
        unsigned last = c;
        while (last < 0xFF && in(last + 1)) ++last;
        out += out.empty() ? "" : ", ";
        // With 0-9 and A in the set, c is '0' and last '9', which gives "0-9", and c moves to '9'
        // so the loop goes on after it. A run of two such as A and B is not shortened: c stays,
        // and B gets its own turn, giving "A, B".
        out += last >= c + 2 ? Glyph(c) + "-" + Glyph(last) : Glyph(c);
        if (last >= c + 2) c = last;
    }
    return out;
}

// The bytes of one area as the source gives them, before its fields, and as
// its fields leave them.
struct AreaValues {
    // A copy taken before the first field is applied; values are compared with this.
    std::vector<std::uint8_t> given;
    // A view into the image of the result, so what a field stores here is stored in the content at
    // once.
    std::span<std::uint8_t> bytes;
    bool apply = true;  // false when the bytes were wrong: the values would be judged on others
};

// What ties a field table of the source to the editor's fields. Labels are trimmed of blanks on
// both sides before they get here, or equal ones would not meet. The defaulted comparison makes it
// usable as a map key.
struct FieldKey {
    std::uint8_t area;
    std::uint8_t page;
    std::string label;
    friend auto operator<=>(const FieldKey&, const FieldKey&) = default;
};

// What the areas are read by: the editor's fields of the kind, and what
// the source has matched of them so far.
struct Reader {
    // Indexes the fields in list order, so fields that share area, page and label stay in the
    // editor's order under their key.
    Reader(DataFileKind kind, const EditorList& editor, DataSource& out)
        : kind(kind), fields(DataFieldsOf(editor, kind)), out(out) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const DataField& d = fields[i];
            by_label[{d.area, d.page, d.label}].push_back(i);
            pages.insert({d.area, d.page});
        }
    }

    // A table's entry, named as a message names it until more is known.
    std::size_t NewEntry(const toml::node& at, std::string name) {
        // names and lines grow together, so the returned index fits both. Callers replace the name
        // once they have read what identifies the table.
        out.names.names.push_back(std::move(name));
        out.names.lines.push_back(static_cast<int>(at.source().begin.line));
        return out.names.names.size() - 1;
    }

    DataFileKind kind;
    std::vector<DataField> fields;
    // Indices into fields, which must not change after the constructor.
    std::map<FieldKey, std::vector<std::size_t>> by_label;
    // How many of a key's fields the source has used up; also the position of the next one in its
    // by_label list.
    std::map<FieldKey, std::size_t> matched;
    std::set<std::pair<std::uint8_t, std::uint8_t>> pages;  // (area, page) with fields
    std::set<std::uint8_t> areas_read;
    DataSource& out;
};

std::string AreaList(DataFileKind kind) {
    std::vector<std::string> names;
    for (std::uint8_t area : AreasOfDataFile(kind)) names.push_back(TomlString(AreaName(area)));
    return JoinedList(names, " and ");
}

// Gives nothing, with an error told, when the name is absent, is no area of this kind of file, or
// was already used by an earlier table.
std::optional<std::uint8_t> AreaOf(Reader& r, SourceFields& f) {
    const std::optional<std::string> name = f.Text("name");
    if (!name) {
        f.Missing("name");
        return std::nullopt;
    }
    const std::optional<std::uint8_t> area = AreaByName(*name);
    const std::span<const std::uint8_t> areas = AreasOfDataFile(r.kind);
    if (!area || std::find(areas.begin(), areas.end(), *area) == areas.end()) {
        f.Error("name", "\"name\" is " + TomlString(*name) + "; " +
                            std::string(DataKindWhat(r.kind)) + " holds the areas " +
                            AreaList(r.kind));
        return std::nullopt;
    }
    // insert reports false for an area already in the set. Without this, a second table would
    // write over the bytes and values of the first.
    if (!r.areas_read.insert(*area).second) {
        f.Error("name", "the area " + TomlString(*name) + " is given twice");
        return std::nullopt;
    }
    return area;
}

// The hex dump of key, read by read, which gives an error with its line in
// the text; false when the key is there but wrong.
template <typename Read>
bool ReadHexText(SourceFields& f, std::string_view key, Read read) {
    // Peeked at first because Text gives nothing both for an absent key and for one that is no
    // text; the node tells the two apart. An absent key is fine and counts as true.
    const toml::node* node = f.Peek(key);
    const std::optional<std::string> text = f.Text(key);
    if (!text) return node == nullptr;
    const std::optional<HexError> error = read(*text);
    if (!error) return true;
    // The text's last line is the one its closing quotes stand on.
    const auto feeds = static_cast<int>(std::count(text->begin(), text->end(), '\n'));
    const int line = static_cast<int>(node->source().end.line) - feeds;
    f.ErrorAtLine(line + static_cast<int>(error->line),
                  "\"" + std::string(key) + "\": " + error->message);
    return false;
}

const DataField* Match(Reader& r, const FieldKey& key, SourceFields& f) {
    const std::string page = "page " + std::to_string(key.page);
    const auto it = r.by_label.find(key);
    if (it == r.by_label.end()) {
        f.Error("label", page + " of the editor shows no field " + TomlString(key.label) + " of " +
                             std::string(BytesOfArea(key.area)->what));
        return nullptr;
    }
    // A key seen for the first time starts at 0.
    std::size_t& matched = r.matched[key];
    // If the editor shows two fields under this key, the third table with it ends here, with "is
    // given 3 times".
    if (matched == it->second.size()) {
        const std::size_t n = it->second.size();
        f.Error("label", "is given " + std::to_string(n + 1) + " times; " + page + " shows " +
                             (n == 1 ? "one such field" : std::to_string(n) + " such fields"));
        return nullptr;
    }
    // The first table with a key gets the editor's first such field, the second the next, so the
    // order of equal labels in the source matters.
    return &r.fields[it->second[matched++]];
}

// The reason a character was refused. The sign for a value that cannot be shown gets its own text,
// as a list of allowed characters would not explain it.
std::string NotTaken(const DataField& field, std::uint8_t c) {
    const std::string name = TomlString(std::string(1, static_cast<char>(c)));
    const std::string kind(KindName(field.kind));
    if (c == kUnknownShown)
        return name + " stands for a value a " + kind +
               " field cannot show; it can only stay where the bytes show it too";
    return "a " + kind + " field takes no " + name + "; it takes " + TakenCharacters(field.chars);
}

// Compares the value with what the area's given bytes show and stores only the positions that
// differ. Where fields share bytes, each is still compared with the given bytes, so a value left
// unchanged in one does not undo a change made through another. An error ends the field but leaves
// positions already stored; CompileData writes nothing from a source with errors.
void ApplyValue(const DataField& field, const std::string& value, const AreaValues& values,
                SourceFields& f) {
    const auto given = std::span(values.given).subspan(field.offset, field.covered);
    const std::string shown = ShownValue(field.kind, given);
    const std::string said = "\"value\" is " + TomlString(value);
    // The loop below walks both texts by one index, so they must be equally long. Blanks at the
    // end count.
    if (value.size() != shown.size()) {
        f.Error("value", said + ", " + std::to_string(value.size()) +
                             " characters; the field shows " + std::to_string(shown.size()));
        return;
    }
    const auto bytes = values.bytes.subspan(field.offset, field.covered);
    for (std::size_t p = 0; p < value.size(); ++p) {
        const auto key = static_cast<std::uint8_t>(value[p]);
        const std::optional<std::uint8_t> typed = TypedChar(key);
        // Must come before the test of the set, so that characters the editor could not type pass
        // where the bytes already show them. A key that typing refuses is compared as it is. With
        // "A412345678" shown and "A412345670" given, the first nine positions end here and only
        // the last is stored.
        if (typed.value_or(key) == static_cast<std::uint8_t>(shown[p])) continue;
        if (!typed || !InSet(field.chars, *typed)) {
            f.Error("value", said + ": " + NotTaken(field, key));
            return;
        }
        if (!StoreTypedChar(field.kind, field.length, bytes, p, *typed)) {
            // Positions in messages count from 1.
            f.Error("value", said + ": the editor types nothing at position " +
                                 std::to_string(p + 1) + " of this field");
            return;
        }
    }
}

void ReadField(Reader& r, const toml::table& table, std::uint8_t area, std::uint8_t page,
               const AreaValues& values) {
    const std::size_t entry = r.NewEntry(table, "page " + std::to_string(page) + " field");
    SourceFields f(table, entry, r.out.found);
    const std::optional<std::string> label = f.Text("label");
    const std::optional<std::string> value = f.Text("value");
    // Unknown keys and both missing ones are reported before the first return, so one run tells as
    // much as possible.
    f.RejectOthers();
    if (!label) f.Missing("label");
    if (!value) f.Missing("value");
    if (!label) return;
    const FieldKey key{area, page, TrimBlanks(*label)};
    r.out.names.names[entry] = "page " + std::to_string(page) + " " + TomlString(key.label);
    // Matched even when the value is missing or will not be applied, so that wrong labels are
    // still found and the count for equal labels stays right.
    const DataField* field = Match(r, key, f);
    if (field && value && values.apply) ApplyValue(*field, *value, values, f);
}

void ReadPage(Reader& r, const toml::table& table, std::uint8_t area, const AreaValues& values) {
    const std::size_t entry = r.NewEntry(table, std::string(AreaName(area)) + " page");
    SourceFields f(table, entry, r.out.found);
    const std::optional<std::int64_t> number = f.Integer("number", 0, kByteMax);
    const toml::array* fields = f.Tables("fields");
    f.RejectOthers();
    if (!number) {
        f.Missing("number");
        return;
    }
    // Fits a byte, as Integer was given 0 to kByteMax as its range.
    const auto page = static_cast<std::uint8_t>(*number);
    r.out.names.names[entry] = "page " + std::to_string(page);
    // Caught here once for the page; otherwise each of its fields would be reported as an unknown
    // label.
    if (!r.pages.contains({area, page})) {
        f.Error("number", "the editor shows no field of " + std::string(BytesOfArea(area)->what) +
                              " on page " + std::to_string(page));
        return;
    }
    if (!fields) return;
    // as_table() is null for a node that is no table, so this relies on Tables handing out only
    // arrays of tables.
    for (const toml::node& node : *fields) ReadField(r, *node.as_table(), area, page, values);
}

void ReadArea(Reader& r, const toml::table& table) {
    const std::size_t entry = r.NewEntry(table, "an area");
    SourceFields f(table, entry, r.out.found);
    const std::optional<std::uint8_t> area = AreaOf(r, f);
    AreaValues values;
    if (area) {
        r.out.names.names[entry] = std::string(AreaName(*area));
        values.bytes = AreaOfImage(r.out.content.image, *area);
        // Read before the pages, wherever the key stands in the table, because the fields' values
        // are compared with these bytes. Without the key the image stays as it was and the values
        // still apply.
        values.apply = ReadHexText(f, "bytes", [&](const std::string& text) {
            return ReadAddressedHexLines(text, BytesOfArea(*area)->first, values.bytes);
        });
        // Taken between the dump and the first field; any later and it would hold values already
        // changed.
        values.given.assign(values.bytes.begin(), values.bytes.end());
    }
    const toml::array* pages = f.Tables("page");
    // Done before the return so that unknown keys are told even for an area that could not be
    // identified.
    f.RejectOthers();
    if (!area || !pages) return;
    for (const toml::node& node : *pages) ReadPage(r, *node.as_table(), *area, values);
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

}  // namespace

// Reads the top level first, then each area with its pages and their fields. Problems gather in
// found while reading goes on where it can, so the content is complete only when found has no
// errors.
DataSource ReadDataSource(std::string_view text, const EditorList& editor) {
    DataSource out;
    const std::optional<toml::table> doc = ParseSource(text, out.found);
    if (!doc) return out;
    SourceFields top(*doc, kNoEntry, out.found);
    const std::optional<DataFileKind> kind = ReadKind(top);
    ReadHexText(top, "trailing",
                [&](const std::string& text) { return ReadHexBytes(text, out.content.trailing); });
    const toml::array* areas = top.Tables("area");
    // The trailing bytes and unknown keys are dealt with before a missing or wrong kind ends the
    // reading, so their errors are told as well.
    top.RejectOthers();
    if (!kind) return out;
    out.content.kind = *kind;
    if (!areas) return out;
    // Can only be built once the kind is known, since the kind selects the editor fields. It is
    // shared by all the areas, which is how an area given twice is noticed.
    Reader reader(*kind, editor, out);
    for (const toml::node& node : *areas) ReadArea(reader, *node.as_table());
    return out;
}

}  // namespace etacs::defs
