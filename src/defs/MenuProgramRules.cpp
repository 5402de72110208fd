// What the program does with the choices: the menus and item numbers its
// main loop acts on. A file may differ (the program then does nothing for
// a choice, or offers no way to an operation), so these are warnings, but
// for the exit entry: without it no key ends the program, as the terminal
// is raw and Ctrl+C is a key like any other.

#include <algorithm>
#include <string_view>

#include "defs/Choices.h"
#include "defs/MenuRuleParts.h"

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
namespace telephone = choice::telephone;
namespace short_numbers = choice::short_numbers;
namespace port_test = choice::port_test;
constexpr int kPhone = choice::kTelephoneMenu;
constexpr int kShort = choice::kShortNumbersMenu;
constexpr int kPort = choice::kPortTestMenu;
constexpr Operation kOperations[] = {
    {kPhone, telephone::kRead, "read the telephone"},
    {kPhone, telephone::kProgram, "program the telephone"},
    {kPhone, telephone::kProgramRadio, "program the radio parameters"},
    {kPhone, telephone::kCompare, "compare memory with the telephone"},
    {kPhone, telephone::kEsn, "show the ESN"},
    {kPhone, telephone::kReadRadio, "read the radio parameters"},
    {kPhone, telephone::kSaveFile, "save a data file"},
    {kPhone, telephone::kLoadFile, "load a data file"},
    {kPhone, telephone::kSaveRadioFile, "save the radio parameters"},
    {kPhone, telephone::kQuit, "end the program, the only way out of it", true},
    {kShort, short_numbers::kSave, "save the short numbers to a file"},
    {kShort, short_numbers::kWrite, "write short numbers from a file"},
    {kShort, short_numbers::kClear, "clear the short numbers"},
    {kPort, port_test::kSelectPort, "select the COM port"},
    {kPort, port_test::kHandset, "open the handset window"},
};
constexpr int kProgramMenus = choice::kMenus;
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
        const MenuRecord& item = in.list[i];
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
