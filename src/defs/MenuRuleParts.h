#pragma once
// The groups of menu rules, each in its own file, and what they share.

#include <string>
#include <vector>

#include "defs/Diagnostics.h"
#include "defs/MenuList.h"

namespace etacs::defs::rules {

struct RuleInput {
    const MenuList& list;
    std::vector<MenuGroup> groups;
    std::vector<std::string> names;
};

// A title or an item the program draws and lets the user choose.
inline bool IsShownEntry(const MenuRecord& r) {
    return (r.IsTitle() || r.IsItem()) && r.position != 0;
}
inline bool IsShownItem(const MenuRecord& r) {
    return r.IsItem() && r.position != 0;
}

std::size_t CountShownItems(const RuleInput& in, const MenuGroup& group);

void CheckStructure(const RuleInput& in, Diagnostics& found);
void CheckTexts(const RuleInput& in, Diagnostics& found);
void CheckHotLetters(const RuleInput& in, Diagnostics& found);
void CheckShortcuts(const RuleInput& in, Diagnostics& found);
void CheckLayout(const RuleInput& in, Diagnostics& found);
void CheckProgramMenus(const RuleInput& in, Diagnostics& found);

}  // namespace etacs::defs::rules
