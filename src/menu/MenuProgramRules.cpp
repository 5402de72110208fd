// What the program does with the choices: the menus and item numbers its
// main loop acts on. A file may differ (the program then does nothing for
// a choice, or offers no way to an operation), so these are warnings, but
// for the exit entry: without it no key ends the program, as the terminal
// is raw and Ctrl+C is a key like any other.

#include <algorithm>
#include <string_view>

#include "menu/MenuRuleParts.h"

namespace etacs::defs::rules {

namespace {

struct Operation {
    int menu;
    int item;
    std::string_view what;
    bool needed = false;  // the program cannot do without it
};

// Menu 1 is the about box whatever the item; menu 3's items are the
// editor's pages, which the editor definition file gives.
constexpr Operation kOperations[] = {
    {2, 1, "read the telephone"},
    {2, 2, "program the telephone"},
    {2, 3, "program the radio parameters"},
    {2, 4, "compare memory with the telephone"},
    {2, 5, "show the ESN"},
    {2, 6, "read the radio parameters"},
    {2, 7, "save a data file"},
    {2, 8, "load a data file"},
    {2, 9, "save the radio parameters"},
    {2, 10, "end the program, the only way out of it", true},
    {4, 1, "save the short numbers to a file"},
    {4, 2, "write short numbers from a file"},
    {4, 3, "clear the short numbers"},
    {5, 1, "select the COM port"},
    {5, 2, "open the handset window"},
};
constexpr int kProgramMenus = 5;
constexpr std::string_view kMenuPurposes[kProgramMenus] = {
    "the about box", "the telephone and file operations", "the editor's pages", "the short numbers",
    "the port and test functions"};

bool HasOperations(int menu) {
    return std::any_of(std::begin(kOperations), std::end(kOperations),
                       [&](const Operation& op) { return op.menu == menu; });
}

bool NeedsMenu(int menu) {
    return std::any_of(std::begin(kOperations), std::end(kOperations),
                       [&](const Operation& op) { return op.menu == menu && op.needed; });
}

bool IsOperation(int menu, int item) {
    return std::any_of(std::begin(kOperations), std::end(kOperations),
                       [&](const Operation& op) { return op.menu == menu && op.item == item; });
}

void CheckMenu(const RuleInput& in, const MenuGroup& group, int menu, Diagnostics& found) {
    if (menu > kProgramMenus) {
        AddWarning(found, group.title,
                   "is a menu the program has no operations for; choosing from it does nothing");
        return;
    }
    if (!HasOperations(menu)) return;
    for (std::size_t i : group.items) {
        const menu::MenuRecord& item = in.list[i];
        if (IsShownItem(item) && !IsOperation(menu, item.number)) {
            AddWarning(found, i,
                       "has item number " + std::to_string(item.number) +
                           ", which the program has no operation for");
        }
    }
    for (const Operation& op : kOperations) {
        if (op.menu != menu) continue;
        const bool offered = std::any_of(
            group.items.begin(), group.items.end(),
            [&](std::size_t i) { return IsShownItem(in.list[i]) && in.list[i].number == op.item; });
        if (offered) continue;
        std::string message = "has no shown item " + std::to_string(op.item) +
                              ", with which the program would " + std::string(op.what);
        if (op.needed) {
            AddError(found, group.title, std::move(message));
        } else {
            AddWarning(found, group.title, std::move(message));
        }
    }
}

}  // namespace

void CheckProgramMenus(const RuleInput& in, Diagnostics& found) {
    int menu = 0;
    for (const MenuGroup& group : in.groups) {
        if (group.title == kNoEntry) continue;
        CheckMenu(in, group, ++menu, found);
    }
    for (int missing = menu + 1; missing <= kProgramMenus; ++missing) {
        std::string message = "there is no menu " + std::to_string(missing) +
                              "; the program has it for " + std::string(kMenuPurposes[missing - 1]);
        if (NeedsMenu(missing)) {
            AddError(found, kNoEntry, std::move(message));
        } else {
            AddWarning(found, kNoEntry, std::move(message));
        }
    }
}

}  // namespace etacs::defs::rules
