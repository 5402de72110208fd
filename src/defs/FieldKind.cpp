#include "defs/FieldKind.h"

#include <array>
#include <initializer_list>

namespace etacs::defs {

namespace {
constexpr std::uint8_t kUnknownChar = 168;  // an inverted question mark
constexpr std::uint8_t kFirstTypeable = 32;
constexpr std::uint8_t kLastTypeable = 167;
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

std::optional<std::uint8_t> TypedChar(std::uint8_t key) {
    if (key < kFirstTypeable || key > kLastTypeable) return std::nullopt;
    return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

std::string ShownValue(FieldKind kind, std::span<const std::uint8_t> bytes) {
    std::string shown;
    const bool hex = kind == FieldKind::HexByte || kind == FieldKind::HexWord;
    for (std::uint8_t b : bytes) {
        if (hex) {
            shown += static_cast<char>(DecodeFieldValue(static_cast<std::uint8_t>(b >> 4), kind));
            shown += static_cast<char>(DecodeFieldValue(static_cast<std::uint8_t>(b & 0x0F), kind));
        } else {
            shown += static_cast<char>(DecodeFieldValue(b, kind));
        }
    }
    return shown;
}

bool StoreTypedChar(FieldKind kind, std::uint8_t length, std::span<std::uint8_t> bytes,
                    std::size_t pos, std::uint8_t c) {
    if (pos >= length) return false;
    const std::uint8_t v = EncodeFieldChar(c, kind);
    if (kind != FieldKind::HexByte && kind != FieldKind::HexWord) {
        if (pos >= bytes.size()) return false;
        bytes[pos] = v;
        return true;
    }
    // A hexadecimal byte has two positions, a word four; a longer field's
    // positions past its bytes store nothing.
    const std::size_t byte = pos / 2;
    if (byte >= bytes.size()) return false;
    std::uint8_t& b = bytes[byte];
    b = pos % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | v << 4)
                     : static_cast<std::uint8_t>((b & 0xF0) | (v & 0x0F));
    return true;
}

std::optional<std::size_t> OffsetInArea(FieldKind kind, std::uint8_t length, std::uint16_t address,
                                        std::uint16_t base, std::size_t size) {
    if (address < base) return std::nullopt;
    const std::size_t offset = address - base;
    const std::size_t covered = BytesCovered(kind, length);
    if (offset >= size || covered > size - offset) return std::nullopt;
    return offset;
}

}  // namespace etacs::defs
