// The menu the build ships, compiled from defs/menu.toml.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DefsTestSupport.h"
#include "defs/MenuList.h"

namespace etacs::defs {
namespace {

using test::Bytes;

std::string ShippedSource() {
    std::ifstream in(ETACS_MENU_SOURCE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> ShippedFile() {
    const Translation t = test::Compile(ShippedSource());
    EXPECT_EQ(test::Messages(t, Severity::Error) + test::Messages(t, Severity::Warning), "");
    return Bytes(t.output);
}

TEST(DefsShippedMenu, FileHoldsTheListReversed) {
    const std::vector<std::uint8_t> file = ShippedFile();
    ASSERT_EQ(file.size() % kMenuRecordSize, 0u);
    ASSERT_GE(file.size(), kMenuRecordSize);
    // The loader reads the last record first: it must be menu 1's title.
    const MenuRecord last = DecodeMenuRecord(std::span(file).last<kMenuRecordSize>());
    EXPECT_TRUE(last.IsTitle());
    EXPECT_EQ(last.MenuNumber(), 1);

    // From the last record back: each title, then its items.
    std::map<int, std::set<int>> items;
    int menu = 0;
    for (std::size_t at = file.size(); at > 0; at -= kMenuRecordSize) {
        const MenuRecord r = DecodeMenuRecord(
            std::span(file).subspan(at - kMenuRecordSize).first<kMenuRecordSize>());
        if (r.IsTitle()) {
            EXPECT_EQ(r.MenuNumber(), ++menu);
            EXPECT_EQ(r.row, 1);
        } else {
            ASSERT_TRUE(r.IsItem());
            ASSERT_GT(menu, 0);
            EXPECT_TRUE(items[menu].insert(r.number).second)
                << "menu " << menu << " item " << r.number;
        }
    }
    // The item numbers the program's main loop acts on.
    const std::map<int, std::set<int>> expected = {{1, {1}},
                                                   {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                                                   {3, {1, 2, 3, 4, 5, 6}},
                                                   {4, {1, 2, 3}},
                                                   {5, {1, 2}}};
    EXPECT_EQ(items, expected);
}

TEST(DefsShippedMenu, EveryEntryHasAnExtendedKey) {
    // Plain characters belong to the editor and the dialogs.
    const MenuFileRead read = ReadMenuFile(ShippedFile());
    for (const MenuRecord& r : read.list) {
        EXPECT_EQ(r.hot_key_char, 0) << r.Text();
        EXPECT_NE(r.hot_key_scan, 0) << r.Text();
    }
}

}  // namespace
}  // namespace etacs::defs
