// The click zones of a page are built in one pass over its fields, however
// many there are. Counted, not timed: the allocations made while they are
// built (a field copied would cost one for its label) and the order the
// click list comes out in (a list grown at its front moves every field
// already in it for each new one).

#include <gtest/gtest.h>

#include <numeric>

#include "AllocationCount.h"
#include "EditorFixture.h"

namespace etacs::editor::testing {
namespace {

// n shown, clickable fields on page 1, with labels too long to be kept
// inside a string itself, and a field of page 2 among them.
std::vector<defs::EditorRecord> LongPage(std::size_t n) {
    std::vector<defs::EditorRecord> list;
    for (std::size_t i = 0; i < n; ++i) {
        defs::EditorRecord r = Field(1, static_cast<std::uint8_t>(i % 200 + 1), 2,
                                     static_cast<std::uint16_t>(i % 23 + 1), std::string(20, 'L'),
                                     defs::FieldKind::Decimal, 1, 1, kCustomer);
        r.hot_key_scan = static_cast<std::uint8_t>(0xB0 + i % 64);
        list.push_back(r);
        if (i == n / 2)
            list.push_back(Field(2, 1, 2, 1, "Elsewhere", defs::FieldKind::Bit, 1, 0, 0));
    }
    return list;
}

class FieldZonesTest : public EditorFixture {
protected:
    // The allocations AddFieldZones makes for a page of n fields.
    std::size_t ZoneAllocations(std::size_t n) {
        editor = std::make_unique<FieldEditor>(driver, display);
        LoadAndBind(LongPage(n));
        editor->CurrentMenu = 3;
        editor->CurrentItem = 1;
        editor->OpenEditorWindow();
        zones.Init();
        std::size_t made = 0;
        {
            const etacs::testing::AllocationCount count;
            editor->AddFieldZones(zones);
            made = count.Made();
        }
        editor->CloseEditorWindow();
        return made;
    }
};

TEST_F(FieldZonesTest, ZonesCostNoAllocationPerField) {
    const std::size_t few = ZoneAllocations(64);
    const std::size_t many = ZoneAllocations(4096);
    EXPECT_GT(few, 0u);
    // Growing two lists to 4096 takes a few dozen allocations at most.
    EXPECT_LT(many, 4096u / 32) << "with " << few << " for 64 fields";
}

TEST_F(FieldZonesTest, TheClickListGrowsAtItsEndAndTheLastOfAKeyWins) {
    const std::size_t n = 300;
    ZoneAllocations(n);
    ASSERT_EQ(zones.Size(), n);
    // The list order, with the other page's field left out.
    std::vector<std::size_t> expected(n + 1);
    std::iota(expected.begin(), expected.end(), 0);
    expected.erase(expected.begin() + n / 2 + 1);
    EXPECT_EQ(editor->ClickFields, expected);
    // Fields 1 and 65 share key 0xB0, and so on: the later one is found.
    const std::uint8_t number = editor->Fields[expected[256]].Number;
    EXPECT_TRUE(editor->SelectFieldByKey(0, 0xB0));
    EXPECT_EQ(editor->CurrentField, number);
    EXPECT_EQ(zones.NewestFirst(0).KeyScan, editor->Fields.back().HotKeyScan);
}

}  // namespace
}  // namespace etacs::editor::testing
