#pragma once
// A menu definition as the program's loader holds it: the records in list
// order, which is the file's order reversed (the loader puts each record it
// reads in front of those before it). The sources are written in list order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "defs/Diagnostics.h"
#include "defs/MenuRecord.h"

namespace etacs::defs {

using MenuList = std::vector<MenuRecord>;

// One menu of the list: its title and the records after it up to the next
// title. The records before the first title form a group without a title.
struct MenuGroup {
    std::size_t title = kNoEntry;
    std::vector<std::size_t> items;
};

std::vector<MenuGroup> GroupMenus(const MenuList& list);

// Each entry named as "menu 2 (\"Telephone\")" or "menu 2 item 4 (\"Save\")":
// the menu's place in the list and the item's place among its menu's records.
std::vector<std::string> NameMenuEntries(const MenuList& list);

struct MenuFileRead {
    MenuList list;
    Diagnostics found;  // a record cut short by the end of the file
};

MenuFileRead ReadMenuFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteMenuFile(const MenuList& list);

// Names for the records of a file: each entry with its record and offset.
EntryNames MenuFileNames(const MenuList& list);

}  // namespace etacs::defs
