#include "menu/MenuList.h"

#include "menu/Cp437Text.h"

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
    if (!CheckWholeRecords(read.found, bytes.size(), menu::kMenuRecordSize)) return read;
    const std::size_t whole = bytes.size() / menu::kMenuRecordSize;
    read.list.reserve(whole);
    for (std::size_t r = whole; r-- > 0;) {
        read.list.push_back(menu::DecodeMenuRecord(
            bytes.subspan(r * menu::kMenuRecordSize).first<menu::kMenuRecordSize>()));
    }
    return read;
}

std::vector<std::uint8_t> WriteMenuFile(const MenuList& list) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list.size() * menu::kMenuRecordSize);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto record = menu::EncodeMenuRecord(*it);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

EntryNames MenuFileNames(const MenuList& list) {
    EntryNames names;
    names.names = NameMenuEntries(list);
    names.record_size = menu::kMenuRecordSize;
    for (std::size_t i = 0; i < list.size(); ++i) names.records.push_back(list.size() - 1 - i);
    return names;
}

}  // namespace etacs::defs
