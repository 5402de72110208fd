#pragma once
// A definition file as the program's loader holds it: its records in list
// order, which is the file's order reversed (the loader puts each record it
// reads in front of those before it). The same for every kind of record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "defs/Diagnostics.h"

namespace etacs::defs {

// The file's records, decoded; none, and the record cut short in found,
// when the file does not end with a whole record.
template <std::size_t Size, typename Decode>
auto ReadRecords(std::span<const std::uint8_t> bytes, Diagnostics& found, Decode decode) {
    std::vector<decltype(decode(bytes.first<Size>()))> list;
    if (!CheckWholeRecords(found, bytes.size(), Size)) return list;
    const std::size_t whole = bytes.size() / Size;
    list.reserve(whole);
    for (std::size_t r = whole; r-- > 0;)
        list.push_back(decode(bytes.subspan(r * Size).first<Size>()));
    return list;
}

template <std::size_t Size, typename Record, typename Encode>
std::vector<std::uint8_t> WriteRecords(const std::vector<Record>& list, Encode encode) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list.size() * Size);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto record = encode(*it);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// The entries' names with the record and offset of each in the file.
template <std::size_t Size>
EntryNames RecordFileNames(std::vector<std::string> names) {
    EntryNames file;
    const std::size_t count = names.size();
    file.names = std::move(names);
    file.record_size = Size;
    for (std::size_t i = 0; i < count; ++i) file.records.push_back(count - 1 - i);
    return file;
}

}  // namespace etacs::defs
