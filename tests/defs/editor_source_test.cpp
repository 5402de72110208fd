// The editor source format: what a source means when it leaves fields out.
// round_trip_test.cpp has the round trips.

#include <gtest/gtest.h>

#include "DefsTestSupport.h"
#include "RecordSources.h"
#include "defs/EditorList.h"

namespace etacs::defs {
namespace {

TEST(DefsEditorSource, LeftOutFieldsTakeTheirMeaning) {
    const EditorSource read = ReadEditorSource(R"(
[[page]]
number = 3
area = "country 2"
  [[page.field]]
  label = "Power ½"
  kind = "HexByte"
  address = 0x2730
  column = 2
  row = 1
  [[page.field]]
  label = "Unseen"
  kind = "Bit"
  address = 0x2731
  column = 2
  row = 0
  [[page.field]]
  label = "Trim"
  kind = "HexWord"
  area = "radio"
  address = 0x2F08
  column = 2
  row = 2
  no_click = true
[[page]]
number = 3
  [[page.field]]
  label = "Heading"
  kind = "Decimal"
  area = "none"
  length = 0
  column = 5
  row = 3
)");
    // EditorMessages takes a whole translation, so the findings are wrapped in one with no output.
    ASSERT_EQ(test::EditorMessages({"", read.found, {}}, Severity::Error), "");
    // The loop below indexes four records, so a different count must stop the test here.
    ASSERT_EQ(read.definition.list.size(), 4u);
    // Area 3 comes from the page, while "Trim" overrides it with its own. Length follows the kind:
    // 2 digits, 1 or 4. "Unseen" gets number 0 and uses none up, so "Trim" is 2. The scan code is
    // 0xB0 plus the number, kept even with no_click, and 0 for the unseen field.
    const struct {
        std::uint8_t area, number, length, scan, no_click;
        FieldKind kind;
    } expected[] = {
        {3, 1, 2, 0xB1, 0, FieldKind::HexByte},
        {3, 0, 1, 0, 0, FieldKind::Bit},
        {6, 2, 4, 0xB2, 1, FieldKind::HexWord},
        // A page that comes again goes on counting its shown fields.
        {0, 3, 0, 0xB3, 0, FieldKind::Decimal},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const EditorRecord& r = read.definition.list[i];
        EXPECT_EQ(r.page, 3) << i;
        EXPECT_EQ(r.area, expected[i].area) << i;
        EXPECT_EQ(r.number, expected[i].number) << i;
        EXPECT_EQ(r.length, expected[i].length) << i;
        EXPECT_EQ(r.hot_key_char, 0) << i;
        EXPECT_EQ(r.hot_key_scan, expected[i].scan) << i;
        EXPECT_EQ(r.no_click, expected[i].no_click) << i;
        EXPECT_EQ(KindOf(r.char_set), expected[i].kind) << i;
    }
    // ½ is the single byte 0xAB in code page 437, so the label has 7 bytes, not the 8 of its UTF-8
    // text.
    EXPECT_EQ(read.definition.list[0].Label(), "Power \xAB");
    EXPECT_EQ(read.definition.list[0].label_length, 7);
    // One line for each record, that of its [[page.field]] header.
    EXPECT_EQ(read.lines, (std::vector<int>{5, 11, 17, 27}));
    // Both [[page]] blocks are kept, though they share number 3.
    EXPECT_EQ(read.definition.pages.size(), 2u);
}

}  // namespace
}  // namespace etacs::defs
