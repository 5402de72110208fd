// The source format: what a source means when it leaves fields out, and
// that every binary file, however odd, decompiles into a source that
// compiles back to the same bytes.

#include <gtest/gtest.h>

#include "DefsTestSupport.h"
#include "MenuSource.h"
#include "menu/MenuList.h"

namespace etacs::defs {
namespace {

using menu::MenuRecord;
using test::Bytes;

MenuRecord Record(std::uint8_t kind, std::uint16_t number, const std::string& text,
                  std::uint8_t position) {
    MenuRecord r;
    r.kind = kind;
    r.number = number;
    r.SetText(text);
    r.position = position;
    return r;
}

// Decompiles file, then compiles the source; both must succeed.
std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& file, std::string* source) {
    const Translation back = test::Decompile(file);
    EXPECT_FALSE(HasErrors(back.found)) << test::Messages(back, Severity::Error);
    if (source) *source = back.output;
    const Translation again = test::Compile(back.output);
    EXPECT_FALSE(HasErrors(again.found)) << test::Messages(again, Severity::Error) << back.output;
    return Bytes(again.output);
}

TEST(DefsSource, LeftOutFieldsTakeTheirMeaning) {
    const MenuSource read = ReadMenuSource(R"(
[[menu]]
title = "Åbo"
column = 2
  [[menu.item]]
  number = 5
  text = "first"
  [[menu.item]]
  number = 6
  text = "hidden"
  hidden = true
  [[menu.item]]
  number = 7
  text = "½ Ü"
  column = 4
[[menu]]
title = "Second"
column = 20
row = 3
remembered = 2
)");
    ASSERT_EQ(read.found.size(), 0u);
    ASSERT_EQ(read.list.size(), 5u);
    const MenuRecord& title = read.list[0];
    EXPECT_TRUE(title.IsTitle());
    EXPECT_EQ(title.number, 1);
    EXPECT_EQ(title.row, 1);
    EXPECT_EQ(title.position, 1);
    EXPECT_EQ(title.Text(),
              "\x8F"
              "bo");
    const std::uint8_t positions[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        const MenuRecord& item = read.list[1 + i];
        EXPECT_TRUE(item.IsItem());
        EXPECT_EQ(item.number, 5 + i);
        EXPECT_EQ(item.position, positions[i]);
        EXPECT_EQ(item.row, 0);
        EXPECT_EQ(item.hot_key_char | item.hot_key_scan | item.hot_letter, 0);
    }
    EXPECT_EQ(read.list[1].column, 1);
    EXPECT_EQ(read.list[3].column, 4);
    EXPECT_EQ(read.list[3].Text(), "\xAB \x9A");
    EXPECT_EQ(read.list[4].number, 2 | 2 << 8);
    EXPECT_EQ(read.list[4].row, 3);
    EXPECT_EQ(read.lines, (std::vector<int>{2, 5, 8, 12, 16}));
}

TEST(DefsSource, TextsThatTripTheTomlParserAreErrors) {
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"[[menu]]\ntitle = \"Info\"\n\u00E9 = 1\n", "menu.toml:3: "},
        {"[)\n[[menu]]\n", "menu.toml:1: "},
        {"# \U001000E9\n", "menu.toml:1: character U+1000E9 is not allowed"},
    };
    for (const auto& c : cases) {
        const Translation t = test::Compile(c.source);
        EXPECT_NE(test::Messages(t, Severity::Error).find(c.message), std::string::npos)
            << c.source << "\n"
            << test::Messages(t, Severity::Error);
    }
    // After a line-ending backslash the parser looks for white space, in a
    // place where any character may come.
    const MenuSource read = ReadMenuSource("[[menu]]\ntitle = \"\"\"\\\n  \u00C5bo\"\"\"\n");
    ASSERT_EQ(read.list.size(), 1u);
    EXPECT_EQ(read.list[0].Text(),
              "\x8F"
              "bo");
}

TEST(DefsSource, AnOddFileComesBackByteForByte) {
    MenuList list;
    list.push_back(Record(1, 3, "loose", 1));  // before the first title
    MenuRecord title = Record(0, 1 | 2 << 8, "Info", 1);
    title.column = 3;
    title.row = 1;
    title.hot_letter = 'I';
    title.hot_key_scan = 23;
    title.spare = {1, 2, 3, 0, 0, 9};
    list.push_back(title);
    MenuRecord long_text = Record(1, 1, "About this program!!", 1);
    long_text.text_length = 25;
    list.push_back(long_text);
    MenuRecord junk = Record(1, 2, "Hidden", 0);
    junk.text_bytes[7] = 'x';
    junk.text_bytes[19] = 0xFF;
    list.push_back(junk);
    MenuRecord seven = Record(7, 0xFFFF, "seven", 3);
    seven.hot_key_char = 5;
    seven.hot_key_scan = 9;
    list.push_back(seven);
    MenuRecord odd_title = Record(0, 9, std::string("\x07\x00\x82\"\\", 5), 0);
    odd_title.column = 0xFFFF;
    list.push_back(odd_title);
    MenuRecord far = Record(1, 4, "", 200);
    far.row = 4;
    far.column = 0;
    far.hot_letter = 'q';
    list.push_back(far);
    const std::vector<std::uint8_t> file = WriteMenuFile(list);

    std::string source;
    EXPECT_EQ(RoundTrip(file, &source), file);
    // Only the source's own "unchecked = true" lets these rule breaks through.
    const std::size_t flag = source.find("unchecked = true\n");
    ASSERT_NE(flag, std::string::npos) << source;
    std::string checked = source;
    checked.erase(flag, 17);
    EXPECT_TRUE(HasErrors(test::Compile(checked).found));
    EXPECT_EQ(Bytes(test::Compile(checked, true).output), file);
}

TEST(DefsSource, EveryByteValueSurvivesEveryField) {
    MenuList list;
    for (int b = 0; b < 256; ++b) {
        MenuRecord r =
            Record(static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(b * 257), "", 0);
        for (int k = 0; k < 20; ++k) r.text_bytes[k] = static_cast<std::uint8_t>(b + k);
        r.text_length = static_cast<std::uint8_t>(b);
        r.hot_letter = static_cast<std::uint8_t>(b);
        r.hot_key_char = static_cast<std::uint8_t>(b);
        r.hot_key_scan = static_cast<std::uint8_t>(255 - b);
        r.position = static_cast<std::uint8_t>(b);
        r.column = r.row = static_cast<std::uint16_t>(b << 8 | b);
        list.push_back(r);
    }
    const std::vector<std::uint8_t> file = WriteMenuFile(list);
    EXPECT_EQ(RoundTrip(file, nullptr), file);
}

TEST(DefsSource, RandomFilesComeBackByteForByte) {
    int round = 0;
    for (const auto& file : test::RandomRecordFiles(0x9E3779B9, 200, 12, menu::kMenuRecordSize))
        EXPECT_EQ(RoundTrip(file, nullptr), file) << "round " << round++;
}

TEST(DefsSource, ARecordCutShortIsNamedWithItsOffset) {
    const struct {
        std::size_t size;
        const char* message;
    } cases[] = {
        {37, "record 0 (byte 0): the file ends 37 bytes into it"},
        {3 * 38 + 5, "record 3 (byte 114): the file ends 5 bytes into it"},
    };
    for (const auto& c : cases) {
        const Translation t = test::Decompile(std::vector<std::uint8_t>(c.size, 0x41));
        EXPECT_TRUE(t.output.empty());
        EXPECT_NE(test::Messages(t, Severity::Error).find(c.message), std::string::npos)
            << test::Messages(t, Severity::Error);
    }
}

}  // namespace
}  // namespace etacs::defs
