#pragma once
// How an editor field's bytes are shown and typed. A field has no type code
// of its own: its set of typeable characters must equal one of these
// fourteen sets exactly, and the set says the kind. Four sets carry a marker
// code (1-5) that cannot be typed and only tells two kinds apart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "defs/EditorRecord.h"

namespace etacs::defs {

enum class FieldKind : std::uint8_t {
    Decimal,
    Hex,
    HexMarked,
    DecimalA,
    Bit,
    Range0To2,
    Range0To3,
    HexByte,
    HexWord,
    YesNo,
    NoYes,
    YesNoFlag,
    AOrB,
    NameText,
};

inline constexpr std::size_t kFieldKindCount = 14;

// The exact set that selects kind.
CharSet SetOf(FieldKind kind);
// None when the set equals none of the fourteen.
std::optional<FieldKind> KindOf(const CharSet& set);
// "Decimal", "HexByte", ... as the definition sources write them.
std::string_view KindName(FieldKind kind);
std::optional<FieldKind> KindByName(std::string_view name);

// Image bytes a field of this kind covers: one for a hexadecimal byte, two
// for a word, otherwise one per position.
std::size_t BytesCovered(FieldKind kind, std::uint8_t length);

// The value stored for a typed character (already upper-cased).
std::uint8_t EncodeFieldChar(std::uint8_t c, FieldKind kind);
// The character (code page 437) shown for a stored value.
std::uint8_t DecodeFieldValue(std::uint8_t value, FieldKind kind);

// A key's character as the editor tests it against a field's set: a-z
// count as A-Z. None for a character that is never typed into a field
// (outside 32-167), not even to be refused.
std::optional<std::uint8_t> TypedChar(std::uint8_t key);

// The text (code page 437) the editor shows for the bytes a field covers:
// two hexadecimal digits a byte, high nibble first, for HexByte and
// HexWord, one character a byte for the other kinds. Character i stands
// where the cursor is at position i.
std::string ShownValue(FieldKind kind, std::span<const std::uint8_t> bytes);

// Stores a typed character c (as TypedChar gives it, and in the field's set)
// at cursor position pos of a field of length positions over bytes, the
// bytes it covers. False when that position stores nothing: it is past the
// field, or past the bytes of a hexadecimal field.
bool StoreTypedChar(FieldKind kind, std::uint8_t length, std::span<std::uint8_t> bytes,
                    std::size_t pos, std::uint8_t c);

// Where a field's first byte is in an area of size bytes whose first byte
// has the telephone address base: none unless all the bytes its kind covers
// lie inside the area, which is what binds a field to the data.
std::optional<std::size_t> OffsetInArea(FieldKind kind, std::uint8_t length, std::uint16_t address,
                                        std::uint16_t base, std::size_t size);

}  // namespace etacs::defs
