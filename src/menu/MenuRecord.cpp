#include "menu/MenuRecord.h"

#include <algorithm>

#include "platform/LittleEndian.h"

namespace etacs::menu {

namespace {
// Byte offsets in the record.
constexpr std::size_t kHotKeyChar = 0;
constexpr std::size_t kHotKeyScan = 1;
constexpr std::size_t kColumn = 2;
constexpr std::size_t kRow = 4;
constexpr std::size_t kKind = 6;
constexpr std::size_t kNumber = 7;
constexpr std::size_t kTextLength = 9;
constexpr std::size_t kText = 10;
constexpr std::size_t kHotLetter = 30;
constexpr std::size_t kPosition = 31;
constexpr std::size_t kSpare = 32;

}  // namespace

std::string MenuRecord::Text() const {
    const std::size_t n = std::min<std::size_t>(text_length, kMenuTextMax);
    return std::string(text_bytes.begin(), text_bytes.begin() + static_cast<long>(n));
}

void MenuRecord::SetText(const std::string& text) {
    const std::size_t n = std::min(text.size(), kMenuTextMax);
    text_length = static_cast<std::uint8_t>(n);
    text_bytes.fill(0);
    std::copy_n(text.begin(), n, text_bytes.begin());
}

MenuRecord DecodeMenuRecord(std::span<const std::uint8_t, kMenuRecordSize> b) {
    MenuRecord r;
    r.hot_key_char = b[kHotKeyChar];
    r.hot_key_scan = b[kHotKeyScan];
    r.column = platform::ReadWordLE(b, kColumn);
    r.row = platform::ReadWordLE(b, kRow);
    r.kind = b[kKind];
    r.number = platform::ReadWordLE(b, kNumber);
    r.text_length = b[kTextLength];
    std::copy_n(b.begin() + kText, kMenuTextMax, r.text_bytes.begin());
    r.hot_letter = b[kHotLetter];
    r.position = b[kPosition];
    std::copy_n(b.begin() + kSpare, r.spare.size(), r.spare.begin());
    return r;
}

std::array<std::uint8_t, kMenuRecordSize> EncodeMenuRecord(const MenuRecord& r) {
    std::array<std::uint8_t, kMenuRecordSize> b{};
    b[kHotKeyChar] = r.hot_key_char;
    b[kHotKeyScan] = r.hot_key_scan;
    platform::WriteWordLE(b, kColumn, r.column);
    platform::WriteWordLE(b, kRow, r.row);
    b[kKind] = r.kind;
    platform::WriteWordLE(b, kNumber, r.number);
    b[kTextLength] = r.text_length;
    std::copy(r.text_bytes.begin(), r.text_bytes.end(), b.begin() + kText);
    b[kHotLetter] = r.hot_letter;
    b[kPosition] = r.position;
    std::copy(r.spare.begin(), r.spare.end(), b.begin() + kSpare);
    return b;
}

}  // namespace etacs::menu
