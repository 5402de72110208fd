#pragma once
// The rules a menu file keeps because the program relies on them. An error
// names the entry that breaks a rule; a warning points at something the
// program copes with but a user would hardly mean.

#include "defs/Diagnostics.h"
#include "defs/MenuList.h"

namespace etacs::defs {

Diagnostics CheckMenuRules(const MenuList& list);

}  // namespace etacs::defs
