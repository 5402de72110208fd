// The rules on where fields stand: every shown field inside the editor's
// window, and no two of a page on top of each other. The editor opens a
// window 4 columns wider than the page's widest line (column, label and
// value positions) and 2 rows taller than its lowest row, centred on the
// screen.

#include <algorithm>
#include <map>

#include "defs/DataLayout.h"
#include "defs/EditorRuleParts.h"

namespace etacs::defs::editor_rules {

namespace {

// The widest page whose window stays clear of the screen's last column.
constexpr int kWidestPage = 74;
// The lowest row inside the frame of a window on the 25-row screen.
constexpr int kLowestRow = 23;

int LabelWidth(const EditorRecord& r) {
    return static_cast<int>(r.Label().size());
}

// The last column of the field's value; the value starts 2 after the label.
int LastColumn(const EditorRecord& r) {
    return ValueColumn(r) + r.length - 1;
}

void CheckPlace(const RuleInput& in, std::size_t i, Diagnostics& found) {
    const EditorRecord& r = in.list[i];
    if (r.column == 0) AddError(found, i, "starts at column 0; the window's first column is 1");
    if (r.row > kLowestRow) {
        AddError(found, i,
                 "is on row " + std::to_string(r.row) + "; inside its frame the window has rows " +
                     "1 to " + std::to_string(kLowestRow));
    }
    const int width = r.column + LabelWidth(r) + r.length;
    if (width > kWidestPage) {
        AddError(
            found, i,
            "makes the page " + std::to_string(width) + " columns wide (column " +
                std::to_string(r.column) + ", a label of " + std::to_string(LabelWidth(r)) +
                " and " + std::to_string(r.length) + " positions); at most " +
                std::to_string(kWidestPage) +
                ", which keeps the window, 4 columns wider, clear of the screen's last column");
    }
}

// Fields of one row from the left; each is compared with the one that
// reaches furthest right before it.
void CheckRow(const RuleInput& in, std::vector<std::size_t> fields, Diagnostics& found) {
    std::stable_sort(fields.begin(), fields.end(), [&](std::size_t a, std::size_t b) {
        return in.list[a].column < in.list[b].column;
    });
    std::size_t reach = fields.front();
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const EditorRecord& left = in.list[reach];
        const EditorRecord& r = in.list[fields[k]];
        if (r.column <= LastColumn(left)) {
            AddError(found, fields[k],
                     "overlaps " + in.names[reach] + ", which covers columns " +
                         std::to_string(left.column) + " to " + std::to_string(LastColumn(left)) +
                         " of row " + std::to_string(r.row) + " with its label and value");
        }
        if (LastColumn(r) > LastColumn(left)) reach = fields[k];
    }
}

struct Bytes {
    long first;
    long last;
    std::size_t field;
};

// The bytes each shown, bound field of a page covers, by area.
std::map<std::uint8_t, std::vector<Bytes>> BoundBytes(const RuleInput& in,
                                                      const std::vector<std::size_t>& fields) {
    std::map<std::uint8_t, std::vector<Bytes>> areas;
    for (std::size_t i : ShownOn(in, fields)) {
        const EditorRecord& r = in.list[i];
        const auto kind = KindOf(r.char_set);
        const std::size_t covered = kind ? BytesCovered(*kind, r.length) : 0;
        if (!BytesOfArea(r.area) || covered == 0) continue;
        areas[r.area].push_back({r.address, r.address + static_cast<long>(covered) - 1, i});
    }
    return areas;
}

}  // namespace

void CheckLayout(const RuleInput& in, Diagnostics& found) {
    for (const auto& [page, fields] : in.pages) {
        std::map<int, std::vector<std::size_t>> rows;
        for (std::size_t i : ShownOn(in, fields)) {
            CheckPlace(in, i, found);
            rows[in.list[i].row].push_back(i);
        }
        for (const auto& [row, on_row] : rows) CheckRow(in, on_row, found);
    }
}

void CheckSharedBytes(const RuleInput& in, Diagnostics& found) {
    for (const auto& [page, fields] : in.pages) {
        for (auto& [area, bytes] : BoundBytes(in, fields)) {
            std::stable_sort(bytes.begin(), bytes.end(),
                             [](const Bytes& a, const Bytes& b) { return a.first < b.first; });
            const Bytes* reach = &bytes.front();
            for (std::size_t k = 1; k < bytes.size(); ++k) {
                if (bytes[k].first <= reach->last) {
                    AddWarning(found, bytes[k].field,
                               "covers " + HexAddress(bytes[k].first) + ", as does " +
                                   in.names[reach->field] + "; each shows what the other stores");
                }
                if (bytes[k].last > reach->last) reach = &bytes[k];
            }
        }
    }
}

}  // namespace etacs::defs::editor_rules
