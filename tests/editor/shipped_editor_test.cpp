// The editor pages the build ships, as the program loads and binds them.

#include <gtest/gtest.h>

#include <set>

#include "EditorFixture.h"

namespace etacs::editor::testing {
namespace {

class ShippedEditorTest : public EditorFixture {};

TEST_F(ShippedEditorTest, LoadsAndBindsEveryField) {
    ASSERT_EQ(editor->LoadEditorFile(ETACS_SHIPPED_EDITOR), 0);
    BindEditorFields(*editor, image);
    std::set<defs::FieldKind> kinds;
    std::set<int> pages;
    for (const EditorField& f : editor->Fields) {
        ASSERT_TRUE(f.Kind) << f.Label;
        kinds.insert(*f.Kind);
        pages.insert(f.Page);
        EXPECT_NE(f.Data, nullptr) << "page " << int(f.Page) << " " << f.Label;
    }
    EXPECT_EQ(kinds.size(), defs::kFieldKindCount);
    EXPECT_EQ(pages, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Every page opens a window that fits and starts at field 1.
    for (std::uint8_t page = 1; page <= 6; ++page) {
        editor->CurrentMenu = 3;
        editor->CurrentItem = page;
        editor->OpenEditorWindow();
        ASSERT_GT(editor->FieldCount, 0) << int(page);
        EXPECT_NE(editor->FindCurrentField(), nullptr);
        EXPECT_GE(editor->EditorWindow.Left, 1);
        EXPECT_LE(editor->EditorWindow.Right, 80);
        EXPECT_LE(editor->EditorWindow.Bottom, 25);
        editor->CloseEditorWindow();
    }
}

}  // namespace
}  // namespace etacs::editor::testing
