#pragma once
// How an editor field's bytes are shown and typed. A field has no type code
// of its own: its set of typeable characters must equal one of these
// fourteen sets exactly, and the set says the kind. Four sets carry a marker
// code (1-5) that cannot be typed and only tells two kinds apart.

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/EditorRecord.h"

namespace etacs::editor {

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

}  // namespace etacs::editor
