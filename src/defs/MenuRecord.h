#pragma once
// One 38-byte record of a menu definition file: a menu title or one of its
// items. Numbers are little-endian. The record keeps every byte it was read
// from, so a file written back from its records is the same file.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace etacs::defs {

inline constexpr std::size_t kMenuRecordSize = 38;
inline constexpr std::size_t kMenuTextMax = 20;

enum class EntryKind : std::uint8_t { Title = 0, Item = 1 };

struct MenuRecord {
    // Shortcut: a character, or 0 and an extended key code.
    std::uint8_t hot_key_char = 0;
    std::uint8_t hot_key_scan = 0;
    // Title: screen column and row. Item: column inside the box; row unused.
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    // 0 title, 1 item; other values are kept as they are.
    std::uint8_t kind = 0;
    // Title: low byte the menu number, high byte the remembered position.
    // Item: the number a choice of it reports.
    std::uint16_t number = 0;
    // Length byte and 20 characters of code page 437; a length above 20
    // counts as 20 and the bytes past the length are not used.
    std::uint8_t text_length = 0;
    std::array<std::uint8_t, kMenuTextMax> text_bytes{};
    std::uint8_t hot_letter = 0;
    // 0 hidden; otherwise shown (for an item, its place in the box).
    std::uint8_t position = 0;
    // Room the loader does not read.
    std::array<std::uint8_t, 6> spare{};

    bool IsTitle() const { return kind == static_cast<std::uint8_t>(EntryKind::Title); }
    bool IsItem() const { return kind == static_cast<std::uint8_t>(EntryKind::Item); }
    std::uint8_t MenuNumber() const { return static_cast<std::uint8_t>(number & 0xFF); }
    // The characters that count, at most 20.
    std::string Text() const;
    // Sets the length and the characters; the bytes past them become 0.
    // Pre: text.size() <= 20.
    void SetText(const std::string& text);

    friend bool operator==(const MenuRecord&, const MenuRecord&) = default;
};

MenuRecord DecodeMenuRecord(std::span<const std::uint8_t, kMenuRecordSize> bytes);
std::array<std::uint8_t, kMenuRecordSize> EncodeMenuRecord(const MenuRecord& record);

}  // namespace etacs::defs
