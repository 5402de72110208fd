// The rules on where entries stand: every title on the screen and clear of
// the others, every box below its title within the screen, every item
// within its box.

#include <algorithm>
#include <map>

#include "defs/MenuRuleParts.h"

namespace etacs::defs::rules {

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kBoxInterior = 20;

int TextWidth(const MenuRecord& r) {
    return static_cast<int>(r.Text().size());
}

// The box's frame stands one column left of the title and one right of a
// 20-column interior, cut at the screen's right edge.
int InteriorWidth(const MenuRecord& title) {
    return std::min(kBoxInterior, kScreenColumns - static_cast<int>(title.column));
}

void CheckTitle(const RuleInput& in, const MenuGroup& group, Diagnostics& found) {
    const MenuRecord& t = in.list[group.title];
    if (t.row < 1) AddError(found, group.title, "is on row 0; the bar is row 1");
    if (t.column < 2) {
        AddError(found, group.title,
                 "starts at column " + std::to_string(t.column) +
                     "; its box's frame stands left of it, so a title starts at column 2 or more");
    }
    const int end = t.column + TextWidth(t) - 1;
    if (end > kScreenColumns) {
        AddError(found, group.title,
                 "ends at column " + std::to_string(end) + ", past the screen's " +
                     std::to_string(kScreenColumns));
    }
    const int shown = static_cast<int>(CountShownItems(in, group));
    const int bottom = t.row + 1 + shown + 1;
    if (bottom > kScreenRows) {
        AddError(found, group.title,
                 "has a box of " + std::to_string(shown) + " items that reaches row " +
                     std::to_string(bottom) + ", past the screen's " + std::to_string(kScreenRows));
    }
}

// An item's text ends inside its box. One that reaches the last interior
// column leaves no blank before the frame; the menu draws that column
// without moving the cursor on, so the box neither wraps nor scrolls.
void CheckItems(const RuleInput& in, const MenuGroup& group, Diagnostics& found) {
    const int width = InteriorWidth(in.list[group.title]);
    for (std::size_t i : group.items) {
        const MenuRecord& item = in.list[i];
        if (!IsShownItem(item)) continue;
        if (item.column < 1) {
            AddError(found, i, "starts at column 0; the box's first column is 1");
            continue;
        }
        const int end = item.column + TextWidth(item) - 1;
        const std::string ends = "ends at column " + std::to_string(end) +
                                 " of its box; the box is " + std::to_string(width) +
                                 " columns wide";
        if (end > width) {
            AddError(found, i, ends);
        } else if (end == width) {
            AddWarning(found, i, ends + ", so no blank stands between its text and the frame");
        }
    }
}

void CheckOverlaps(const RuleInput& in, Diagnostics& found) {
    std::map<int, std::vector<std::size_t>> rows;
    for (const MenuGroup& group : in.groups) {
        if (group.title == kNoEntry) continue;
        const MenuRecord& t = in.list[group.title];
        if (IsShownEntry(t) && TextWidth(t) > 0) rows[t.row].push_back(group.title);
    }
    for (auto& [row, titles] : rows) {
        std::stable_sort(titles.begin(), titles.end(), [&](std::size_t a, std::size_t b) {
            return in.list[a].column < in.list[b].column;
        });
        std::size_t reach = titles.front();  // the title that reaches furthest right so far
        for (std::size_t k = 1; k < titles.size(); ++k) {
            const MenuRecord& left = in.list[reach];
            const MenuRecord& t = in.list[titles[k]];
            const int left_end = left.column + TextWidth(left) - 1;
            if (t.column <= left_end) {
                AddError(found, titles[k],
                         "overlaps " + in.names[reach] + ", which covers columns " +
                             std::to_string(left.column) + " to " + std::to_string(left_end) +
                             " of row " + std::to_string(row));
            }
            if (t.column + TextWidth(t) - 1 > left_end) reach = titles[k];
        }
    }
}

}  // namespace

void CheckLayout(const RuleInput& in, Diagnostics& found) {
    for (const MenuGroup& group : in.groups) {
        if (group.title == kNoEntry || !IsShownEntry(in.list[group.title])) continue;
        CheckTitle(in, group, found);
        CheckItems(in, group, found);
    }
    CheckOverlaps(in, found);
}

}  // namespace etacs::defs::rules
