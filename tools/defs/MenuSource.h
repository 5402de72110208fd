#pragma once
// The readable source of a menu file, in TOML, and its translation to and
// from the list of records. defs/README.md describes the format.

#include <string>
#include <string_view>
#include <vector>

#include "SourceWriter.h"
#include "menu/Diagnostics.h"
#include "menu/MenuList.h"

namespace etacs::defs {

struct MenuSource {
    MenuList list;
    std::vector<int> lines;  // the source line of each entry
    bool unchecked = false;  // the source asks to be compiled without the rules
    Diagnostics found;       // what kept the source from being read
};

MenuSource ReadMenuSource(std::string_view text);

// Post: ReadMenuSource of the result gives list again, record for record.
std::string WriteMenuSource(const MenuList& list, const SourceHeader& header);

}  // namespace etacs::defs
