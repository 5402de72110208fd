#include "platform/TerminalKeys.h"

#include <array>
#include <string_view>

#include "platform/Keyboard.h"

namespace etacs::platform {

namespace {

constexpr ExtendedKey kUp{scan::Up, scan::Up, 141, 152};
constexpr ExtendedKey kDown{scan::Down, scan::Down, 145, 160};
constexpr ExtendedKey kRight{scan::Right, scan::Right, 116, 157};
constexpr ExtendedKey kLeft{scan::Left, scan::Left, 115, 155};
constexpr ExtendedKey kHome{scan::Home, scan::Home, 119, 151};
constexpr ExtendedKey kEnd{scan::End, scan::End, 117, 159};
constexpr ExtendedKey kPgUp{scan::PgUp, scan::PgUp, 132, 153};
constexpr ExtendedKey kPgDn{scan::PgDn, scan::PgDn, 118, 161};
constexpr ExtendedKey kIns{scan::Ins, scan::Ins, 146, 162};
constexpr ExtendedKey kDelete{scan::Del, scan::Del, 147, 163};

}  // namespace

ExtendedKey FunctionKey(int n) {
    const auto at = [](int base, int i) { return static_cast<std::uint8_t>(base + i); };
    if (n <= 10) return {at(scan::F1, n - 1), at(84, n - 1), at(94, n - 1), at(104, n - 1)};
    return {at(133, n - 11), at(135, n - 11), at(137, n - 11), at(139, n - 11)};
}

std::optional<ExtendedKey> NumberedKey(int n) {
    constexpr std::array<ExtendedKey, 8> kEditing = {kHome, kIns,  kDelete, kEnd,
                                                     kPgUp, kPgDn, kHome,   kEnd};
    if (n >= 1 && n <= 8) return kEditing[static_cast<std::size_t>(n - 1)];
    if (n >= 11 && n <= 15) return FunctionKey(n - 10);
    if (n >= 17 && n <= 21) return FunctionKey(n - 11);
    if (n == 23 || n == 24) return FunctionKey(n - 12);
    return std::nullopt;
}

std::optional<ExtendedKey> LetterKey(std::uint8_t final_byte) {
    constexpr std::string_view kLetters = "ABCDHF";
    constexpr std::array<ExtendedKey, 6> kKeys = {kUp, kDown, kRight, kLeft, kHome, kEnd};
    if (final_byte >= 'P' && final_byte <= 'S') return FunctionKey(final_byte - 'P' + 1);
    const std::size_t at = kLetters.find(static_cast<char>(final_byte));
    if (at == std::string_view::npos) return std::nullopt;
    return kKeys[at];
}

std::uint8_t ScanFor(const ExtendedKey& key, int modifier) {
    const int bits = modifier >= 1 && modifier <= 16 ? modifier - 1 : 0;
    if (bits & (2 | 8)) return key.alt;
    if (bits & 4) return key.ctrl;
    if (bits & 1) return key.shift;
    return key.plain;
}

int RxvtModifier(std::uint8_t final_byte) {
    return final_byte == '^' ? 5 : final_byte == '$' ? 2 : final_byte == '@' ? 6 : 1;
}

}  // namespace etacs::platform
