#pragma once
// The rules a menu file keeps because the program relies on them. An error
// names the entry that breaks a rule; a warning points at something the
// program copes with but a user would hardly mean.

#include "menu/Diagnostics.h"
#include "menu/MenuList.h"

namespace etacs::defs {

Diagnostics CheckMenuRules(const MenuList& list);

}  // namespace etacs::defs
