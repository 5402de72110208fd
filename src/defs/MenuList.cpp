#include "defs/MenuList.h"

#include "defs/Cp437Text.h"
#include "defs/RecordFile.h"

namespace etacs::defs {

std::vector<MenuGroup> GroupMenus(const MenuList& list) {
    std::vector<MenuGroup> groups;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].IsTitle()) {
            groups.push_back({i, {}});
            continue;
        }
        if (groups.empty()) groups.push_back({kNoEntry, {}});
        groups.back().items.push_back(i);
    }
    return groups;
}

std::vector<std::string> NameMenuEntries(const MenuList& list) {
    std::vector<std::string> names(list.size());
    int menu = 0;
    int item = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string text = " (" + TomlString(list[i].Text()) + ")";
        if (list[i].IsTitle()) {
            ++menu;
            item = 0;
            names[i] = "menu " + std::to_string(menu) + text;
        } else if (menu == 0) {
            names[i] = "item " + std::to_string(++item) + " before the first menu" + text;
        } else {
            names[i] = "menu " + std::to_string(menu) + " item " + std::to_string(++item) + text;
        }
    }
    return names;
}

MenuFileRead ReadMenuFile(std::span<const std::uint8_t> bytes) {
    MenuFileRead read;
    read.list = ReadRecords<kMenuRecordSize>(bytes, read.found, DecodeMenuRecord);
    return read;
}

std::vector<std::uint8_t> WriteMenuFile(const MenuList& list) {
    return WriteRecords<kMenuRecordSize>(list, EncodeMenuRecord);
}

EntryNames MenuFileNames(const MenuList& list) {
    return RecordFileNames<kMenuRecordSize>(NameMenuEntries(list));
}

}  // namespace etacs::defs
