/*
 * Pins down the tables between code page 437 and Unicode, the folding to upper case, and the
 * fallback for terminals without UTF-8. The forward table gives all 256 bytes a glyph, control
 * codes included; the reverse one also accepts some look-alikes and answers nothing for characters
 * it cannot express. Text input goes through a variant of the reverse table that differs for two
 * letters. The loops check rules over whole ranges, and the case lists fix single entries.
 */
#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <map>

namespace etacs::platform {
namespace {

TEST(Cp437, EveryByteIsAPrintableCodePoint) {
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(b));
        SCOPED_TRACE(b);
        EXPECT_GE(cp, 0x20u);                        // C0
        EXPECT_NE(cp, 0x7Fu);                        // DEL
        EXPECT_FALSE(cp >= 0x80 && cp <= 0x9F);      // C1
        EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF);  // surrogates
        EXPECT_LE(cp, 0xFFFFu);                      // all in the basic plane
    }
}

// 0x00 and 0x20 are both a blank on the PC; no other two bytes look alike.
TEST(Cp437, OnlyNulAndSpaceShareAGlyph) {
    // Maps a code point to the lowest byte that gives it, since emplace keeps the entry already
    // there. Bytes come in rising order, so the one clash appears at 0x20 and finds 0x00.
    std::map<char32_t, int> first_byte;
    for (int b = 0; b < 256; ++b) {
        const auto [it, inserted] =
            first_byte.emplace(Cp437ToUnicode(static_cast<std::uint8_t>(b)), b);
        if (!inserted) {
            EXPECT_EQ(it->second, 0x00) << "byte " << b;
            EXPECT_EQ(b, 0x20);
        }
    }
    // 256 bytes less the one shared blank. 0xFF counts as its own glyph because it becomes a
    // no-break space, not U+0020.
    EXPECT_EQ(first_byte.size(), 255u);
}

TEST(Cp437, KnownGlyphs) {
    const struct {
        std::uint8_t byte;
        char32_t cp;
    } cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'},
        {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x41, U'A'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x84, U'\u00E4'}, {0x8E, U'\u00C4'},
        {0x94, U'\u00F6'}, {0x99, U'\u00D6'}, {0x9A, U'\u00DC'}, {0x9B, U'\u00A2'},
        {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
        {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'},
        {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    // Bytes such as 0x0A and 0x0D must come out as pictures here, not as line feed and return.
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.cp) << int{c.byte};
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
    // Starts at 1 because byte 0 cannot come back: it becomes a space, and a space maps to 0x20.
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << b;
    }
}

TEST(Cp437, ReverseOfAsciiLookAlikesAndStrangers) {
    const struct {
        char32_t cp;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {U' ', 0x20},
        {U'\x1b', 0x1B},
        {U'\r', 0x0D},
        {U'\x7f', 0x7F},
        {U'\u03B2', 0xE1},
        {U'\u03BC', 0xE6},
        {U'\u0080', std::nullopt},
        {U'\u00E3', std::nullopt} /* a-tilde */,
        {U'\u20AC', std::nullopt} /* euro */,
        {U'\U0001F600', std::nullopt},
    };
    // The reverse is many to one: U+001B and the left arrow both give 0x1B, Greek beta shares 0xE1
    // with sharp s, and Greek mu shares 0xE6 with the micro sign. U+0080 gives nothing, although
    // byte 0x80 exists, because that byte stands for another character.
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeToCp437(c.cp), c.byte) << std::hex << static_cast<std::uint32_t>(c.cp);
}

// Text typed or read keeps ø and Ø as code page 865 has them; everything
// else as the reverse table gives it.
TEST(Cp437, TextTakesOSlashFromCodePage865) {
    const struct {
        char32_t cp;
        std::optional<std::uint8_t> byte;
    } cases[] = {
        {U'\u00F8', 0x9B}, {U'\u00D8', 0x9D}, {U'\u00A2', 0x9B},         {U'\u00A5', 0x9D},
        {U'\u00E4', 0x84}, {U'a', 'a'},       {U'\u20AC', std::nullopt},
    };
    // ø and the cent sign both arrive as 0x9B, and Ø and the yen sign as 0x9D. The way back is
    // therefore not exact: the forward table shows 0x9B as a cent sign.
    for (const auto& c : cases)
        EXPECT_EQ(TextToCp437(c.cp), c.byte) << std::hex << static_cast<std::uint32_t>(c.cp);
    // The range takes in the Latin, Greek, arrow, box-drawing and symbol blocks that the code page
    // draws on, so an unintended difference between the two functions would show.
    for (char32_t cp = 0; cp < 0x3000; ++cp) {
        if (cp == U'\u00F8' || cp == U'\u00D8') continue;
        EXPECT_EQ(TextToCp437(cp), UnicodeToCp437(cp))
            << std::hex << static_cast<std::uint32_t>(cp);
    }
    // 0x9B folds to 0x99, so a typed ø compares equal to Ö once both are in upper case.
    EXPECT_EQ(UpCaseNordic(*TextToCp437(U'\u00F8')), 0x99) << "ø folds onto Ö";
    EXPECT_EQ(UpCaseNordic(*TextToCp437(U'\u00D8')), 0x99) << "Ø folds onto Ö";
}

TEST(Cp437, UpCaseNordicFoldsTheNordicLetters) {
    struct Case {
        std::uint8_t in, out;
    } cases[] = {{0x81, 0x9A}, {0x86, 0x8F}, {0x84, 0x8E}, {0x91, 0x8E}, {0x92, 0x8E},
                 {0x94, 0x99}, {0x9B, 0x99}, {0x9D, 0x99}, {'a', 'A'},   {'z', 'Z'},
                 {'A', 'A'},   {'0', '0'},   {'/', '/'},   {0x8E, 0x8E}, {0x82, 0x82},
                 {0xE1, 0xE1}, {0x00, 0x00}, {0xFF, 0xFF}};
    // Danish and Swedish letters meet in one form: ä, æ and Æ all become 0x8E. 0x92 is thus
    // changed although it is a capital already, while é (0x82) stays as it is.
    for (const auto& c : cases) EXPECT_EQ(UpCaseNordic(c.in), c.out) << int(c.in);
    for (int b = 0; b < 256; ++b) {
        const auto up = UpCaseNordic(static_cast<std::uint8_t>(b));
        // A result must fold to itself; otherwise text folded twice would no longer match text
        // folded once.
        EXPECT_EQ(UpCaseNordic(up), up) << "upper case is stable for " << b;
    }
}

}  // namespace
}  // namespace etacs::platform

namespace etacs::platform {
namespace {

// For a terminal that is not UTF-8: every byte becomes printable ASCII or
// one of the terminal's line-drawing letters, never a control code.
TEST(Cp437, NarrowGlyphsAreAsciiOrTheTerminalsLineDrawing) {
    for (int b = 0; b < 256; ++b) {
        const NarrowGlyph g = Cp437ToNarrow(static_cast<std::uint8_t>(b));
        EXPECT_GE(g.ch, 0x20) << b;
        EXPECT_LE(g.ch, 0x7E) << b;
        // The flag says in which character set the letter is to be shown. An 'a' with it, from
        // 0xB2, is a shade pattern; an 'a' without it, from 0x84, is the letter.
        EXPECT_EQ(g.line_drawing, b >= 0xB0 && b <= 0xDF) << b;
        if (b >= 0x20 && b <= 0x7E) {
            EXPECT_EQ(g.ch, b);
        }
    }
    const std::pair<std::uint8_t, char> lines[] = {
        {0xC9, 'l'}, {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'}, {0xCD, 'q'}, {0xBA, 'x'}, {0xDA, 'l'},
        {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xC4, 'q'}, {0xB3, 'x'}, {0xC3, 't'}, {0xB4, 'u'},
        {0xC1, 'v'}, {0xC2, 'w'}, {0xC5, 'n'}, {0xB2, 'a'}, {0xDB, '0'},
    };
    // The terminal's set has single lines only, so double and single corners share a letter: 0xC9
    // and 0xDA are both 'l'.
    for (auto [b, ch] : lines) EXPECT_EQ(Cp437ToNarrow(b).ch, ch) << int(b);
    EXPECT_EQ(Cp437ToNarrow(0x84).ch, 'a');  // ä
    EXPECT_EQ(Cp437ToNarrow(0x99).ch, 'O');  // Ö
    EXPECT_EQ(Cp437ToNarrow(0x1E).ch, '^');
    EXPECT_EQ(Cp437ToNarrow(0x00).ch, ' ');
}

}  // namespace
}  // namespace etacs::platform
