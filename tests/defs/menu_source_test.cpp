// The menu source format: what a source means when it leaves fields out,
// and texts the TOML parser stumbles over. round_trip_test.cpp has the
// round trips.

#include <gtest/gtest.h>

#include "DefsTestSupport.h"
#include "RecordSources.h"
#include "defs/MenuList.h"

namespace etacs::defs {
namespace {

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
        // Comments keep their lines, and what the parser says of them.
        {"# plain \u00E9\n# more\n[[menu]]\ntitle = ,\n",
         "menu.toml:4: Error while parsing key-value pair: expected value"},
        {"# plain\n[[menu]]\n# bad \x01 character\n",
         "menu.toml:3: Error while parsing comment: control characters"},
        // The parser reads ahead a block at a time and finds a broken
        // sequence as its block is read: which error comes first hangs on
        // where the bytes stand, before the comments as after.
        {"# plain\n[[menu]]\ntitle = ,\n# \xB7\n", "menu.toml:4: Encountered invalid utf-8"},
        {"# xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n[[menu]]\nx = ,\n# \xB7\n",
         "menu.toml:3: Error while parsing key-value pair: expected value"},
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

}  // namespace
}  // namespace etacs::defs
