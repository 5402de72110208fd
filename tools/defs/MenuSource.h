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

// What a source leaves out, it means: the values below, the menu's place
// as its number, and the shown items numbered 1, 2, 3 ... from the top.
namespace source_default {
inline constexpr std::uint16_t kTitleRow = 1;
inline constexpr std::uint16_t kItemColumn = 1;
inline constexpr std::uint16_t kItemRow = 0;
inline constexpr std::uint8_t kItemKind = 1;
inline constexpr std::uint8_t kTitlePosition = 1;

// The position of a shown item that gives none: the next place from the top.
inline std::uint8_t ItemPosition(std::size_t shown_before) {
    return static_cast<std::uint8_t>(shown_before + 1);
}
}  // namespace source_default

struct MenuSource {
    MenuList list;
    std::vector<int> lines;  // the source line of each entry
    bool unchecked = false;  // the source asks to be compiled without the rules
    Diagnostics found;       // what kept the source from being read
};

MenuSource ReadMenuSource(std::string_view text);

// True when text is TOML with menu tables at its top.
bool IsMenuSourceText(std::string_view text);

// Post: ReadMenuSource of the result gives list again, record for record.
std::string WriteMenuSource(const MenuList& list, const SourceHeader& header);

}  // namespace etacs::defs
