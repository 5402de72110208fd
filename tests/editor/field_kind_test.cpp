#include <gtest/gtest.h>

#include "editor/FieldKind.h"

namespace etacs::editor {
namespace {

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
        for (unsigned c = 32; c <= 167; ++c) {
            const auto ch = static_cast<std::uint8_t>(c);
            if (!InSet(SetOf(k), ch)) continue;
            ++typeable;
            EXPECT_EQ(DecodeFieldValue(EncodeFieldChar(ch, k), k), ch)
                << KindName(k) << " character " << c;
        }
        EXPECT_GT(typeable, 1) << KindName(k);
    }
}

TEST(FieldKindTest, SetsHoldExactlyTheirCharacters) {
    const CharSet name = SetOf(FieldKind::NameText);
    for (std::uint8_t c : {' ', '#', '*', '-', '?', '0', '9', 'A', 'Z'})
        EXPECT_TRUE(InSet(name, c)) << c;
    for (std::uint8_t c : {142, 143, 153}) EXPECT_TRUE(InSet(name, c)) << int(c);
    for (int c : {int{'a'}, int{'!'}, 154, 0})
        EXPECT_FALSE(InSet(name, static_cast<std::uint8_t>(c))) << c;
    EXPECT_TRUE(InSet(SetOf(FieldKind::HexWord), 4));
    EXPECT_FALSE(InSet(SetOf(FieldKind::Hex), 4));
}

struct Shown {
    FieldKind kind;
    std::uint8_t value;
    std::uint8_t shown;
};

TEST(FieldKindTest, StoredValuesAreShownAsTheTelephoneMeansThem) {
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
    EXPECT_EQ(BytesCovered(FieldKind::HexByte, 2), 1u);
    EXPECT_EQ(BytesCovered(FieldKind::HexWord, 4), 2u);
    EXPECT_EQ(BytesCovered(FieldKind::NameText, 10), 10u);
}

}  // namespace
}  // namespace etacs::editor
