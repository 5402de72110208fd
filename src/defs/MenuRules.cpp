// The rules on the list as a whole (menus, their numbers, items and
// positions) and on the texts.

#include "defs/MenuRules.h"

#include <algorithm>
#include <map>

#include "defs/Cp437Text.h"
#include "defs/MenuRuleParts.h"

namespace etacs::defs {

namespace rules {

namespace {

constexpr std::size_t kMaxMenus = 255;  // the menu number is one byte

// The program numbers the shown items 1, 2, 3 ... from the top whenever it
// draws their menu, so a position byte counts only before that: an item's
// shortcut pressed in the menu bar chooses the first shown item of its
// menu at the position the file gives it.
void CheckPosition(const RuleInput& in, std::size_t i, unsigned expected,
                   std::map<std::uint8_t, std::size_t>& positions, Diagnostics& found) {
    const std::uint8_t position = in.list[i].position;
    const std::string at = "is at position " + std::to_string(position);
    const auto [first, fresh] = positions.emplace(position, i);
    if (!fresh) {
        AddWarning(found, i,
                   at + ", as is " + in.names[first->second] +
                       "; until the program first draws the menu, this item's shortcut in the "
                       "menu bar chooses that one");
    } else if (position != expected) {
        AddWarning(found, i,
                   at + "; the program draws it at " + std::to_string(expected) +
                       ", numbering the shown items of a menu 1, 2, 3 ... from the top when it "
                       "draws the menu");
    }
}

void CheckItems(const RuleInput& in, const MenuGroup& group, Diagnostics& found) {
    unsigned expected = 1;
    std::map<std::uint16_t, std::size_t> numbers;
    std::map<std::uint8_t, std::size_t> positions;
    for (std::size_t i : group.items) {
        const MenuRecord& item = in.list[i];
        if (!IsShownItem(item)) continue;
        CheckPosition(in, i, expected, positions, found);
        ++expected;
        if (item.number == 0) {
            AddError(found, i, "has item number 0, which the program takes for no item at all");
            continue;
        }
        const auto [first, fresh] = numbers.emplace(item.number, i);
        if (!fresh) {
            AddError(found, i,
                     "has item number " + std::to_string(item.number) + ", as has " +
                         in.names[first->second] + "; a choice could not tell them apart");
        }
    }
}

void CheckMenu(const RuleInput& in, const MenuGroup& group, std::size_t place, Diagnostics& found) {
    const MenuRecord& title = in.list[group.title];
    if (place > kMaxMenus) {
        AddError(found, group.title, "is one menu too many: menu numbers end at 255");
    } else if (title.MenuNumber() != place) {
        AddError(found, group.title,
                 "has menu number " + std::to_string(title.MenuNumber()) +
                     "; menus are numbered 1, 2, 3 ... from the top, so this one must be " +
                     std::to_string(place));
    }
    if (title.position == 0) AddError(found, group.title, "is hidden; every title must be shown");
    if (CountShownItems(in, group) == 0)
        AddError(found, group.title, "has no shown item; every menu needs at least one");
    CheckItems(in, group, found);
}

}  // namespace

std::size_t CountShownItems(const RuleInput& in, const MenuGroup& group) {
    return static_cast<std::size_t>(
        std::count_if(group.items.begin(), group.items.end(),
                      [&](std::size_t i) { return IsShownItem(in.list[i]); }));
}

void CheckStructure(const RuleInput& in, Diagnostics& found) {
    const bool any_menu = std::any_of(in.groups.begin(), in.groups.end(),
                                      [](const MenuGroup& g) { return g.title != kNoEntry; });
    if (!any_menu) AddError(found, kNoEntry, "there is no menu; the program needs at least one");
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        const MenuRecord& r = in.list[i];
        if (!r.IsTitle() && !r.IsItem()) {
            AddError(found, i,
                     "has kind " + std::to_string(r.kind) +
                         ", neither a title (0) nor an item (1); the program stops a menu's "
                         "items at it");
        }
    }
    std::size_t place = 0;
    for (const MenuGroup& group : in.groups) {
        if (group.title == kNoEntry) {
            for (std::size_t i : group.items)
                AddError(found, i, "stands before the first title, where no menu owns it");
            continue;
        }
        CheckMenu(in, group, ++place, found);
    }
}

void CheckTexts(const RuleInput& in, Diagnostics& found) {
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        const MenuRecord& r = in.list[i];
        // The program reads no more than 20 characters, whatever the length says.
        if (r.text_length > kMenuTextMax) {
            AddStyleError(found, i,
                          "has a text length of " + std::to_string(r.text_length) + "; at most " +
                              std::to_string(kMenuTextMax));
        }
        if (!IsShownEntry(r)) continue;
        if (r.IsTitle() && r.Text().empty()) AddError(found, i, "has no text to show or click");
        if (const auto c = FindScreenControl(r.Text())) {
            AddError(found, i,
                     "has byte " + std::to_string(c->byte) + " in its text, which the screen " +
                         "takes for " + c->what + " instead of showing it");
        }
    }
}

}  // namespace rules

Diagnostics CheckMenuRules(const MenuList& list) {
    const rules::RuleInput in{list, GroupMenus(list), NameMenuEntries(list)};
    Diagnostics found;
    CheckDefinitionSize(found, list.size(), kMenuRecordSize);
    rules::CheckStructure(in, found);
    rules::CheckTexts(in, found);
    rules::CheckHotLetters(in, found);
    rules::CheckShortcuts(in, found);
    rules::CheckLayout(in, found);
    rules::CheckProgramMenus(in, found);
    // In list order, which is the source's order; the whole file first.
    std::stable_sort(found.begin(), found.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.entry + 1 < b.entry + 1;  // kNoEntry + 1 wraps to 0
    });
    return found;
}

}  // namespace etacs::defs
