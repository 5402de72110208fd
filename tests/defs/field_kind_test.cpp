/*
 * Checks how the bytes of a field become characters and how typed characters become bytes again. A
 * kind is recognised by its set of allowed characters, and the same kind then decides how a value
 * is decoded, encoded and how many bytes it covers. The tests go from the sets to single values
 * and on to whole fields, where a typed character replaces one position and leaves the others.
 * Shown and typed values are no exact inverse: several stored values can show the same character,
 * while typing it stores one of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "defs/FieldKind.h"

namespace etacs::defs {
namespace {

// The tests below that must hold for every kind loop over this list, so a kind missing here goes
// unchecked by them.
constexpr FieldKind kAll[] = {
    FieldKind::Decimal, FieldKind::Hex,       FieldKind::HexMarked, FieldKind::DecimalA,
    FieldKind::Bit,     FieldKind::Range0To2, FieldKind::Range0To3, FieldKind::HexByte,
    FieldKind::HexWord, FieldKind::YesNo,     FieldKind::NoYes,     FieldKind::YesNoFlag,
    FieldKind::AOrB,    FieldKind::NameText,
};

TEST(FieldKindTest, EachSetSelectsItsKindAndNothingElseSelectsAny) {
    for (FieldKind k : kAll) {
        EXPECT_EQ(KindOf(SetOf(k)), k) << KindName(k);
        EXPECT_EQ(KindByName(KindName(k)), k);
        // "~" is in none of the sets. With it added the set must match no kind, which shows that
        // the whole set is compared and not just whether a kind's characters are present.
        CharSet widened = SetOf(k);
        AddToSet(widened, '~');
        EXPECT_EQ(KindOf(widened), std::nullopt) << KindName(k);
    }
    EXPECT_EQ(KindOf(CharSet{}), std::nullopt);
    EXPECT_EQ(KindByName("Text"), std::nullopt);
}

TEST(FieldKindTest, EveryTypeableCharacterComesBackAsItself) {
    for (FieldKind k : kAll) {
        int typeable = 0;
        // The range TypedChar lets through, so the loop tries each character a key can give.
        for (unsigned c = 32; c <= 167; ++c) {
            const auto ch = static_cast<std::uint8_t>(c);
            if (!InSet(SetOf(k), ch)) continue;
            ++typeable;
            EXPECT_EQ(DecodeFieldValue(EncodeFieldChar(ch, k), k), ch)
                << KindName(k) << " character " << c;
        }
        // Without this a kind whose set held none of these characters would pass, as the loop
        // would skip them all.
        EXPECT_GT(typeable, 1) << KindName(k);
    }
}

TEST(FieldKindTest, SetsHoldExactlyTheirCharacters) {
    const CharSet name = SetOf(FieldKind::NameText);
    for (std::uint8_t c : {' ', '#', '*', '-', '?', '0', '9', 'A', 'Z'})
        EXPECT_TRUE(InSet(name, c)) << c;
    // Ä, Å and Ö in code page 437. Ü, 154, is shown for a stored value but cannot be typed.
    for (std::uint8_t c : {142, 143, 153}) EXPECT_TRUE(InSet(name, c)) << int(c);
    for (int c : {int{'a'}, int{'!'}, 154, 0})
        EXPECT_FALSE(InSet(name, static_cast<std::uint8_t>(c))) << c;
    // No key types character 4, as TypedChar starts at the space. Being in one set and not in the
    // other, it lets KindOf tell HexWord from Hex.
    EXPECT_TRUE(InSet(SetOf(FieldKind::HexWord), 4));
    EXPECT_FALSE(InSet(SetOf(FieldKind::Hex), 4));
}

// Used in both directions: value is the stored byte and shown its character when decoding, but
// value is the typed character and shown the stored byte when encoding.
struct Shown {
    FieldKind kind;
    std::uint8_t value;
    std::uint8_t shown;
};

TEST(FieldKindTest, StoredValuesAreShownAsTheTelephoneMeansThem) {
    // 168 is ¿ in code page 437 and stands for a value without a character of its own. YesNo and
    // YesNoFlag read 12 and 1 the opposite way round. In NameText both 80 and 94 show a blank,
    // though a typed blank stores 16.
    const Shown cases[] = {
        {FieldKind::Decimal, 16, 168},   {FieldKind::Decimal, 12, 'C'},
        {FieldKind::Hex, 255, 168},      {FieldKind::YesNo, 1, 'N'},
        {FieldKind::YesNo, 12, 'Y'},     {FieldKind::YesNoFlag, 12, 'N'},
        {FieldKind::YesNoFlag, 1, 'Y'},  {FieldKind::NoYes, 12, 'N'},
        {FieldKind::NoYes, 0, 'Y'},      {FieldKind::AOrB, 5, 'A'},
        {FieldKind::AOrB, 0, 'B'},       {FieldKind::NameText, 95, 177},
        {FieldKind::NameText, 80, ' '},  {FieldKind::NameText, 94, ' '},
        {FieldKind::NameText, 200, 168}, {FieldKind::NameText, 38, 154},
        {FieldKind::NameText, 0, 168},
    };
    for (const Shown& c : cases)
        EXPECT_EQ(DecodeFieldValue(c.value, c.kind), c.shown)
            << KindName(c.kind) << " " << int(c.value);
}

TEST(FieldKindTest, TypedCharactersBecomeTheTelephonesValues) {
    // Letters run from A at 17 to U at 37; 38 is Ü, so V is 39 and Z 43. Digits start with 1 at
    // 81, and 0 follows 9 at 90. A character outside the set still gets a value: "!" the 16 of a
    // blank, "x" a 0.
    const Shown cases[] = {
        {FieldKind::NoYes, 'Y', 0},     {FieldKind::NoYes, 'N', 12},
        {FieldKind::YesNo, 'Y', 12},    {FieldKind::YesNoFlag, 'Y', 1},
        {FieldKind::AOrB, 'A', 12},     {FieldKind::AOrB, 'B', 0},
        {FieldKind::NameText, 'A', 17}, {FieldKind::NameText, 'U', 37},
        {FieldKind::NameText, 'V', 39}, {FieldKind::NameText, 'Z', 43},
        {FieldKind::NameText, '1', 81}, {FieldKind::NameText, '0', 90},
        {FieldKind::NameText, ' ', 16}, {FieldKind::NameText, 143, 44},
        {FieldKind::NameText, '!', 16}, {FieldKind::DecimalA, 'A', 10},
        {FieldKind::HexWord, 'F', 15},  {FieldKind::Decimal, 'x', 0},
    };
    for (const Shown& c : cases)
        EXPECT_EQ(EncodeFieldChar(c.value, c.kind), c.shown)
            << KindName(c.kind) << " " << int(c.value);
}

TEST(FieldKindTest, BytesCovered) {
    // The hex kinds put two positions into a byte, so 4 positions of a HexWord are 2 bytes. A
    // NameText takes one byte for each position.
    EXPECT_EQ(BytesCovered(FieldKind::HexByte, 2), 1u);
    EXPECT_EQ(BytesCovered(FieldKind::HexWord, 4), 2u);
    EXPECT_EQ(BytesCovered(FieldKind::NameText, 10), 10u);
}

TEST(FieldKindTest, AValueIsShownAndTypedPositionByPosition) {
    struct Case {
        FieldKind kind;
        std::uint8_t length;
        std::vector<std::uint8_t> bytes;
        std::string shown;
        std::size_t pos;
        std::uint8_t typed;
        std::vector<std::uint8_t> stored;  // empty: the position stores nothing
    };
    // In 0x3C position 0 is the high digit, so A gives 0xAC, and position 1 the low one, so F
    // gives 0x3F. Position 2 stores nothing even with length 3, because the byte has no third
    // digit.
    const Case cases[] = {
        {FieldKind::HexByte, 2, {0x3C}, "3C", 0, 'A', {0xAC}},
        {FieldKind::HexByte, 2, {0x3C}, "3C", 1, 'F', {0x3F}},
        {FieldKind::HexByte, 3, {0x3C}, "3C", 2, 'F', {}},
        {FieldKind::HexWord, 4, {0x12, 0xAB}, "12AB", 3, '0', {0x12, 0xA0}},
        {FieldKind::Decimal,
         3,
         {1, 0x1F, 9},
         "1\xA8"
         "9",
         1,
         '5',
         {1, 5, 9}},
        {FieldKind::Decimal, 3, {1, 2, 3}, "123", 3, '5', {}},
        {FieldKind::YesNo, 1, {5}, "N", 0, 'Y', {12}},
        {FieldKind::NameText, 2, {17, 95}, "A\xB1", 1, 0x8F, {17, 44}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownValue(c.kind, c.bytes), c.shown) << KindName(c.kind);
        // A copy, since StoreTypedChar writes into the bytes and the case is still needed for the
        // comparison.
        std::vector<std::uint8_t> bytes = c.bytes;
        EXPECT_EQ(StoreTypedChar(c.kind, c.length, bytes, c.pos, c.typed), !c.stored.empty())
            << KindName(c.kind) << " " << c.pos;
        // A position that stores nothing must also leave the bytes as they were, not just return
        // false.
        EXPECT_EQ(bytes, c.stored.empty() ? c.bytes : c.stored) << KindName(c.kind);
    }
}

TEST(FieldKindTest, KeysAreTypedUpperCasedAndOnlyFromSpaceTo167) {
    EXPECT_EQ(TypedChar('y'), 'Y');
    EXPECT_EQ(TypedChar('Y'), 'Y');
    EXPECT_EQ(TypedChar(' '), ' ');
    EXPECT_EQ(TypedChar(0x84), 0x84);  // ä stays ä, which no set holds
    EXPECT_EQ(TypedChar(167), 167);
    // The first character refused is the ¿ that marks a value without a character, so that mark
    // cannot be typed back.
    EXPECT_EQ(TypedChar(168), std::nullopt);
    EXPECT_EQ(TypedChar(31), std::nullopt);
}

TEST(FieldKindTest, AFieldBindsOnlyWhenAllItsBytesAreInTheArea) {
    // The area's 78 bytes end at 0x2E8D. A HexWord at 0x2E8C takes bytes 76 and 77 and just fits,
    // one address later it does not. Ten bytes of NameText fit from offset 68 and not from 69.
    EXPECT_EQ(OffsetInArea(FieldKind::HexWord, 4, 0x2E8C, 0x2E40, 78), 76u);
    EXPECT_EQ(OffsetInArea(FieldKind::HexWord, 4, 0x2E8D, 0x2E40, 78), std::nullopt);
    EXPECT_EQ(OffsetInArea(FieldKind::NameText, 10, 0x2E84, 0x2E40, 78), 68u);
    EXPECT_EQ(OffsetInArea(FieldKind::NameText, 10, 0x2E85, 0x2E40, 78), std::nullopt);
    EXPECT_EQ(OffsetInArea(FieldKind::Bit, 1, 0x2E3F, 0x2E40, 78), std::nullopt);
}

}  // namespace
}  // namespace etacs::defs
