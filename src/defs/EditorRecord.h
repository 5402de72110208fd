#pragma once
// One 76-byte record of an editor definition file: one labelled field of
// one editor page. Numbers are little-endian. The record keeps every byte it
// was read from, so a file written back from its records is the same file.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace etacs::defs {

inline constexpr std::size_t kEditorRecordSize = 76;
inline constexpr std::size_t kLabelMax = 20;

// Character c is in the set when bit (c mod 8) of byte (c div 8) is 1.
using CharSet = std::array<std::uint8_t, 32>;

inline bool InSet(const CharSet& set, std::uint8_t c) {
    return (set[c / 8] >> (c % 8)) & 1;
}
inline void AddToSet(CharSet& set, std::uint8_t c) {
    set[c / 8] = static_cast<std::uint8_t>(set[c / 8] | 1u << (c % 8));
}

struct EditorRecord {
    // Click key: a character, or 0 and an extended key code.
    std::uint8_t hot_key_char = 0;
    std::uint8_t hot_key_scan = 0;
    // Label position inside the editor window's interior, 1-based; row 0:
    // the field is neither shown nor counted.
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    // Length byte and 20 characters of code page 437; a length above 20
    // counts as 20 and the bytes past the length are not used.
    std::uint8_t label_length = 0;
    std::array<std::uint8_t, kLabelMax> label_bytes{};
    std::array<std::uint8_t, 4> spare_data{};
    // 1 customer data, 2-5 country records 0-3, 6 radio parameters; any
    // other value: no bytes, the label alone.
    std::uint8_t area = 0;
    // Telephone address of the field's first byte.
    std::uint16_t address = 0;
    // Positions the cursor visits (2 and 4 for a hexadecimal byte or word).
    std::uint8_t length = 0;
    CharSet char_set{};
    // Not 0: the value gets no click zone.
    std::uint8_t no_click = 0;
    // Order of the field within its page.
    std::uint8_t number = 0;
    // Item number of menu 3 whose page shows the field.
    std::uint8_t page = 0;
    std::array<std::uint8_t, 6> spare_link{};

    std::string Label() const;
    // Pre: label.size() <= 20. The bytes past it become 0.
    void SetLabel(const std::string& label);

    friend bool operator==(const EditorRecord&, const EditorRecord&) = default;
};

EditorRecord DecodeEditorRecord(std::span<const std::uint8_t, kEditorRecordSize> bytes);
std::array<std::uint8_t, kEditorRecordSize> EncodeEditorRecord(const EditorRecord& record);

}  // namespace etacs::defs
