#include "sim/DisplayText.h"

#include <array>

namespace etacs::sim::display {

namespace {

constexpr std::size_t kTableSize = 96;
constexpr std::uint8_t kLetterA = 17;  // 'A'..'U' are 17..37
constexpr std::uint8_t kLetterV = 39;  // 'V'..'Z' are 39..43
constexpr std::uint8_t kQuestion = 47;
constexpr std::uint8_t kTextDigit1 = 81;  // '1'..'9' are 81..89, '0' is 90
constexpr std::uint8_t kTextDigit0 = 90;
constexpr std::uint8_t kTextStar = 91;
constexpr std::uint8_t kTextHash = 92;
constexpr std::uint8_t kTextDash = 93;
constexpr std::uint8_t kTextUnderscore = 94;

constexpr std::array<std::string_view, kTableSize> BuildGlyphs() {
    std::array<std::string_view, kTableSize> t{};
    for (std::string_view& g : t) g = " ";
    constexpr std::string_view kDigits = "1234567890*#-_F";
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
        t[1 + i] = kDigits.substr(i, 1);
        if (i < 14) t[81 + i] = kDigits.substr(i, 1);
    }
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTU";
    for (std::size_t i = 0; i < kLetters.size(); ++i) t[kLetterA + i] = kLetters.substr(i, 1);
    t[38] = "\u00DC";
    constexpr std::string_view kLate = "VWXYZ";
    for (std::size_t i = 0; i < kLate.size(); ++i) t[kLetterV + i] = kLate.substr(i, 1);
    t[44] = "\u00C5";
    t[45] = "\u00C4";
    t[46] = "\u00D6";
    t[kQuestion] = "?";
    t[95] = "\u2592";
    return t;
}

constexpr std::array<std::string_view, kTableSize> kGlyphs = BuildGlyphs();

}  // namespace

std::uint8_t DigitCode(char c) {
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    switch (c) {
    case '0':
        return 10;
    case '*':
        return 11;
    case '#':
        return 12;
    default:
        return kNumberBlank;
    }
}

char DigitOfCode(std::uint8_t code) {
    if (code >= 1 && code <= 9) return static_cast<char>('0' + code);
    switch (code) {
    case 10:
        return '0';
    case 11:
        return '*';
    case 12:
        return '#';
    default:
        return '\0';
    }
}

std::uint8_t TextCode(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'U') return static_cast<std::uint8_t>(kLetterA + (c - 'A'));
    if (c >= 'V' && c <= 'Z') return static_cast<std::uint8_t>(kLetterV + (c - 'V'));
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(kTextDigit1 + (c - '1'));
    switch (c) {
    case '0':
        return kTextDigit0;
    case '*':
        return kTextStar;
    case '#':
        return kTextHash;
    case '-':
        return kTextDash;
    case '_':
        return kTextUnderscore;
    case '?':
        return kQuestion;
    default:
        return kTextBlank;
    }
}

std::string_view GlyphOfCode(std::uint8_t code) {
    return code < kTableSize ? kGlyphs[code] : std::string_view(" ");
}

std::vector<std::uint8_t> TextCodes(std::string_view text) {
    std::vector<std::uint8_t> codes;
    codes.reserve(text.size());
    for (char c : text) codes.push_back(TextCode(c));
    return codes;
}

}  // namespace etacs::sim::display
