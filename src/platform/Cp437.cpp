#include "platform/Cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Utf8.h"

namespace etacs::platform {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00-0x1F: the video ROM's glyphs for the control range.
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    // 0x20-0x7E: ASCII; 0x7F: house.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    // 0x80-0xAF: accented letters, currency, punctuation.
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0-0xDF: shades, box drawing, blocks.
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0-0xFF: Greek and mathematics; 0xFF is a no-break space.
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// Other code points that people type or write for a CP437 glyph.
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {U'\u03B2', 0xE1},  // beta for sharp s, the same glyph on the PC
    {U'\u03BC', 0xE6},  // Greek mu for micro sign
    {U'\u2126', 0xEA},  // ohm sign for omega
    {U'\u03D5', 0xED},  // phi symbol
    {U'\u2208', 0xEE},  // element-of for epsilon
};

using Reverse =
    std::array<std::pair<char32_t, std::uint8_t>, 128 + 32 + 1 + std::size(kLookAlikes)>;

Reverse BuildReverse() {
    Reverse table{};
    std::size_t n = 0;
    for (int b = 0x01; b < 0x20; ++b) table[n++] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
    table[n++] = {kGlyphs[0x7F], 0x7F};
    for (int b = 0x80; b < 0x100; ++b) table[n++] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
    for (const auto& entry : kLookAlikes) table[n++] = entry;
    std::sort(table.begin(), table.end());
    return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
    return kGlyphs[byte];
}

std::string Cp437TextToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80)
            out.push_back(c);
        else
            out += Utf8(Cp437ToUnicode(byte));
    }
    return out;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);
    static const Reverse reverse = BuildReverse();
    const auto it =
        std::lower_bound(reverse.begin(), reverse.end(), cp,
                         [](const auto& entry, char32_t key) { return entry.first < key; });
    if (it == reverse.end() || it->first != cp) return std::nullopt;
    return it->second;
}

std::optional<std::uint8_t> TextToCp437(char32_t cp) {
    constexpr std::uint8_t kCp865SmallOSlash = 0x9B;
    constexpr std::uint8_t kCp865CapitalOSlash = 0x9D;
    if (cp == U'\u00F8') return kCp865SmallOSlash;
    if (cp == U'\u00D8') return kCp865CapitalOSlash;
    return UnicodeToCp437(cp);
}

namespace {

// 0x80-0xAF: letters without their marks, signs as the nearest ASCII.
constexpr char kNarrowLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
static_assert(sizeof kNarrowLetters - 1 == 0x30);

// 0xB0-0xDF: the line-drawing letter of each box-drawing glyph.
constexpr char kNarrowLines[] = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
static_assert(sizeof kNarrowLines - 1 == 0x30);

// The glyphs of the control bytes and a few signs, each as the ASCII that
// looks most like it; everything else without a look-alike is '?'.
constexpr std::pair<std::uint8_t, char> kNarrowSymbols[] = {
    {0x00, ' '}, {0xFF, ' '}, {0x01, 'o'}, {0x02, 'o'}, {0x09, 'o'}, {0x03, '*'}, {0x04, '*'},
    {0x05, '*'}, {0x06, '*'}, {0x07, '*'}, {0x08, '*'}, {0x0F, '*'}, {0x10, '>'}, {0x1A, '>'},
    {0x11, '<'}, {0x1B, '<'}, {0x18, '^'}, {0x1E, '^'}, {0x7F, '^'}, {0x19, 'v'}, {0x1F, 'v'},
    {0x12, '|'}, {0x17, '|'}, {0x1D, '|'}, {0x16, '_'}, {0xE1, 's'}, {0xE6, 'u'}, {0xF1, '+'},
    {0xF2, '>'}, {0xF3, '<'}, {0xF6, '/'}, {0xF7, '~'}, {0xF8, 'o'}, {0xF9, '.'}, {0xFA, '.'},
    {0xFD, '2'}, {0xFE, '#'},
};

char NarrowSymbol(std::uint8_t byte) {
    for (const auto& [b, ch] : kNarrowSymbols)
        if (b == byte) return ch;
    return '?';
}

}  // namespace

NarrowGlyph Cp437ToNarrow(std::uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x7E) return {static_cast<char>(byte), false};
    if (byte >= 0x80 && byte <= 0xAF) return {kNarrowLetters[byte - 0x80], false};
    if (byte >= 0xB0 && byte <= 0xDF) return {kNarrowLines[byte - 0xB0], true};
    return {NarrowSymbol(byte), false};
}

std::uint8_t UpCaseNordic(std::uint8_t ch) {
    switch (ch) {
    case 0x81:
        return 0x9A;  // ü → Ü
    case 0x86:
        return 0x8F;  // å → Å
    case 0x84:        // ä
    case 0x91:        // æ
    case 0x92:
        return 0x8E;  // Æ → Ä
    case 0x94:        // ö
    case 0x9B:        // ø (code page 865)
    case 0x9D:
        return 0x99;  // Ø (code page 865) → Ö
    default:
        break;
    }
    if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
    return ch;
}

}  // namespace etacs::platform
