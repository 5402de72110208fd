#include "editor/FieldKind.h"

#include <array>
#include <initializer_list>

namespace etacs::editor {

namespace {
constexpr std::uint8_t kUnknownChar = 168;  // an inverted question mark
constexpr std::uint8_t kShade = 177;
constexpr std::uint8_t kARing = 143, kAUmlaut = 142, kOUmlaut = 153, kUUmlaut = 154;

// Yes and no as the telephone keeps them.
constexpr std::uint8_t kMarked = 12;

void AddRange(CharSet& set, std::uint8_t from, std::uint8_t to) {
    for (unsigned c = from; c <= to; ++c) AddToSet(set, static_cast<std::uint8_t>(c));
}

CharSet Build(std::initializer_list<std::uint8_t> singles, bool digits, bool hex_letters) {
    CharSet set{};
    for (std::uint8_t c : singles) AddToSet(set, c);
    if (digits) AddRange(set, '0', '9');
    if (hex_letters) AddRange(set, 'A', 'F');
    return set;
}

struct KindInfo {
    FieldKind kind;
    std::string_view name;
};
constexpr std::array<KindInfo, kFieldKindCount> kKinds = {{
    {FieldKind::Decimal, "Decimal"},
    {FieldKind::Hex, "Hex"},
    {FieldKind::HexMarked, "HexMarked"},
    {FieldKind::DecimalA, "DecimalA"},
    {FieldKind::Bit, "Bit"},
    {FieldKind::Range0To2, "Range0To2"},
    {FieldKind::Range0To3, "Range0To3"},
    {FieldKind::HexByte, "HexByte"},
    {FieldKind::HexWord, "HexWord"},
    {FieldKind::YesNo, "YesNo"},
    {FieldKind::NoYes, "NoYes"},
    {FieldKind::YesNoFlag, "YesNoFlag"},
    {FieldKind::AOrB, "AOrB"},
    {FieldKind::NameText, "NameText"},
}};

bool IsDigitKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::YesNo:
    case FieldKind::NoYes:
    case FieldKind::YesNoFlag:
    case FieldKind::AOrB:
    case FieldKind::NameText:
        return false;
    default:
        return true;
    }
}

std::uint8_t EncodeName(std::uint8_t c) {
    if (c >= 'A' && c <= 'U') return static_cast<std::uint8_t>(c - 48);
    if (c >= 'V' && c <= 'Z') return static_cast<std::uint8_t>(c - 47);
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(c + 32);
    switch (c) {
    case kARing:
        return 44;
    case kAUmlaut:
        return 45;
    case kOUmlaut:
        return 46;
    case '?':
        return 47;
    case '0':
        return 90;
    case '*':
        return 91;
    case '#':
        return 92;
    case '-':
        return 93;
    default:
        return 16;  // a blank, and whatever has no code
    }
}

std::uint8_t DecodeName(std::uint8_t v) {
    if (v >= 17 && v <= 37) return static_cast<std::uint8_t>(v + 48);
    if (v >= 39 && v <= 43) return static_cast<std::uint8_t>(v + 47);
    if (v >= 81 && v <= 89) return static_cast<std::uint8_t>(v - 32);
    switch (v) {
    case 16:
    case 80:
    case 94:
        return ' ';
    case 38:
        return kUUmlaut;
    case 44:
        return kARing;
    case 45:
        return kAUmlaut;
    case 46:
        return kOUmlaut;
    case 47:
        return '?';
    case 90:
        return '0';
    case 91:
        return '*';
    case 92:
        return '#';
    case 93:
        return '-';
    case 95:
        return kShade;
    default:
        return kUnknownChar;
    }
}
}  // namespace

CharSet SetOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Decimal:
        return Build({}, true, false);
    case FieldKind::Hex:
        return Build({}, true, true);
    case FieldKind::HexMarked:
        return Build({1}, true, true);
    case FieldKind::DecimalA:
        return Build({'A'}, true, false);
    case FieldKind::Bit:
        return Build({'0', '1'}, false, false);
    case FieldKind::Range0To2:
        return Build({'0', '1', '2'}, false, false);
    case FieldKind::Range0To3:
        return Build({'0', '1', '2', '3'}, false, false);
    case FieldKind::HexByte:
        return Build({2}, true, true);
    case FieldKind::HexWord:
        return Build({4}, true, true);
    case FieldKind::YesNo:
        return Build({'N', 'Y'}, false, false);
    case FieldKind::NoYes:
        return Build({3, 'N', 'Y'}, false, false);
    case FieldKind::YesNoFlag:
        return Build({5, 'N', 'Y'}, false, false);
    case FieldKind::AOrB:
        return Build({'A', 'B'}, false, false);
    case FieldKind::NameText: {
        CharSet set = Build({' ', '#', '*', '-', '?', kAUmlaut, kARing, kOUmlaut}, true, false);
        AddRange(set, 'A', 'Z');
        return set;
    }
    }
    return {};
}

std::optional<FieldKind> KindOf(const CharSet& set) {
    for (const KindInfo& k : kKinds)
        if (SetOf(k.kind) == set) return k.kind;
    return std::nullopt;
}

std::string_view KindName(FieldKind kind) {
    return kKinds[static_cast<std::size_t>(kind)].name;
}

std::optional<FieldKind> KindByName(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

std::size_t BytesCovered(FieldKind kind, std::uint8_t length) {
    if (kind == FieldKind::HexByte) return 1;
    if (kind == FieldKind::HexWord) return 2;
    return length;
}

std::uint8_t EncodeFieldChar(std::uint8_t c, FieldKind kind) {
    switch (kind) {
    case FieldKind::YesNo:
        return c == 'Y' ? kMarked : 0;
    case FieldKind::NoYes:
        return c == 'N' ? kMarked : 0;
    case FieldKind::YesNoFlag:
        return c == 'Y' ? 1 : 0;
    case FieldKind::AOrB:
        return c == 'B' ? 0 : kMarked;
    case FieldKind::NameText:
        return EncodeName(c);
    default:
        break;
    }
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return 0;
}

std::uint8_t DecodeFieldValue(std::uint8_t value, FieldKind kind) {
    switch (kind) {
    case FieldKind::YesNo:
        return value == kMarked ? 'Y' : 'N';
    case FieldKind::NoYes:
        return value == kMarked ? 'N' : 'Y';
    case FieldKind::YesNoFlag:
        return value == 1 ? 'Y' : 'N';
    case FieldKind::AOrB:
        return value == 0 ? 'B' : 'A';
    case FieldKind::NameText:
        return DecodeName(value);
    default:
        break;
    }
    if (!IsDigitKind(kind) || value > 15) return kUnknownChar;
    return static_cast<std::uint8_t>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace etacs::editor
