/*
 * Compares two data files through the fields of an editor definition and prints a line for each
 * difference. DiffDataFiles reads both files into data images, checks that their kinds hold the
 * same areas, loads the editor's fields and has DifferencesOf find what differs; the helpers only
 * turn that into text. Trouble in one of the steps before the comparison ends the run before a
 * line goes to out.
 */
#include "DataDiff.h"

#include <algorithm>
#include <vector>

#include "DataKind.h"
#include "FileIo.h"
#include "defs/Cp437Text.h"
#include "defs/DataDifferences.h"

namespace etacs::defs {

namespace {

std::optional<DataContent> ReadData(const std::string& path, std::ostream& err) {
    const std::optional<std::string> bytes = ReadInputFile(path, kMaxDefinitionBytes, err);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<DataContent> content =
        ReadDataFile({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, error);
    if (!content) err << path << ": " << error << '\n';
    return content;
}

// A field's values quoted as the editor shows them, bytes as bare digits.
std::string Value(const DataDifference& d, const std::string& text) {
    return d.as_bytes ? text : TomlString(text);
}

// Four hex digits, high byte first: 0x272B is split into 0x27 and 0x2B.
std::string Hex4(unsigned value) {
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value >> 8),
                                  static_cast<std::uint8_t>(value & 0xFF)};
    return HexDigits(bytes);
}

// customer page 1 "Own number": "A412345678" -> "A412345670"
// country 2 offset 17 (272B): 3A -> 3B
void PutDifference(const DataDifference& d, std::ostream& out) {
    out << AreaName(d.area);
    if (d.in_field)
        out << " page " << int{d.page} << ' ' << TomlString(d.label);
    else
        out << " offset " << d.offset << " (" << Hex4(BytesOfArea(d.area)->first + d.offset) << ')';
    out << ": " << Value(d, d.first) << " -> " << Value(d, d.second) << '\n';
}

// Compares the lists of areas and not the kinds, so files of two different kinds still compare
// when their lists are equal.
bool SameAreas(DataFileKind a, DataFileKind b) {
    const std::span<const std::uint8_t> x = AreasOfDataFile(a);
    const std::span<const std::uint8_t> y = AreasOfDataFile(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

}  // namespace

int DiffDataFiles(const std::string& first, const std::string& second,
                  const std::optional<std::string>& editor, std::ostream& out, std::ostream& err) {
    const std::optional<DataContent> a = ReadData(first, err);
    const std::optional<DataContent> b = ReadData(second, err);
    // Checked only after both reads, so one run tells what is wrong with either file.
    if (!a || !b) return kDiffTrouble;
    if (!SameAreas(a->kind, b->kind)) {
        err << first << ": holds " << DataKindWhat(a->kind) << ", " << second << ' '
            << DataKindWhat(b->kind) << "; only files that hold the same areas compare\n";
        return kDiffTrouble;
    }
    const std::optional<EditorFields> fields =
        LoadEditorFields(editor.value_or(FindShippedEditorFile()), err);
    if (!fields) return kDiffTrouble;
    const std::span<const std::uint8_t> areas = AreasOfDataFile(a->kind);
    // Only the images go in: bytes past the body (trailing) do not count as a difference.
    const std::vector<DataDifference> found =
        DifferencesOf(DataFieldsOf(fields->list, areas), areas, a->image, b->image);
    for (const DataDifference& d : found) PutDifference(d, out);
    // Flushed before the test, since a write error may show only when the buffer is written out;
    // the status would otherwise be that of a complete listing.
    out.flush();
    if (!out) return kDiffTrouble;
    return found.empty() ? kDiffSame : kDiffDifferent;
}

}  // namespace etacs::defs
