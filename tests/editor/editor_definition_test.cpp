// The program's load of an editor file: what it cannot work with is
// refused, with the rule in words, and nothing of it is loaded; what it
// works with loads, although a compile warns of it or refuses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "defs/EditorList.h"
#include "defs/EditorRules.h"
#include "defs/KeyCode.h"
#include "platform/Keyboard.h"

namespace etacs::editor::testing {
namespace {

namespace fs = std::filesystem;

class EditorDefinitionTest : public EditorFixture {
protected:
    void WriteBytes(const std::string& bytes) {
        std::ofstream(edit_path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

std::vector<defs::EditorRecord> With(std::vector<defs::EditorRecord> list, std::size_t at,
                                     void (*change)(defs::EditorRecord&)) {
    change(list[at]);
    return list;
}

TEST_F(EditorDefinitionTest, AGoodFileLoadsInTheListOrder) {
    WriteEditor(SamplePage());
    ASSERT_EQ(editor->LoadEditorDefinition(edit_path), "");
    ASSERT_EQ(editor->Fields.size(), SamplePage().size());
    EXPECT_EQ(editor->Fields.front().Label, "Name");
    EXPECT_TRUE(editor->Fields.front().Kind);
}

TEST_F(EditorDefinitionTest, WhatTheProgramCannotWorkWithIsRefusedWithItsRule) {
    const std::vector<defs::EditorRecord> good = SamplePage();
    std::vector<defs::EditorRecord> hidden_first_page;
    for (defs::EditorRecord r : good) {
        if (r.page == 1) r.row = 0;
        hidden_first_page.push_back(r);
    }
    const struct {
        const char* what;
        std::vector<defs::EditorRecord> list;
        std::string reason;
    } cases[] = {
        {"0 bytes", {}, "there is no page; the editor would have nothing to show"},
        {"an empty first page", hidden_first_page,
         "page 1: has no shown field, so choosing it from menu 3 would open no window"},
        {"no first page",
         {good.back()},
         "there is no page 1; menu 3 offers it, and choosing it would open no window"},
        {"a gap in the numbers", With(good, 2, [](defs::EditorRecord& r) { r.number = 7; }),
         "page 1 field 3 (\"Word\") has number 7; the 5 shown fields of page 1 are numbered 1 to "
         "5, the order the cursor visits them in"},
        {"a field past the window's edge",
         With(good, 0, [](defs::EditorRecord& r) { r.column = 70; }),
         "page 1 field 1 (\"Name\") makes the page 78 columns wide (column 70, a label of 4 and 4 "
         "positions); at most 74, which keeps the window, 4 columns wider, clear of the screen's "
         "last column"},
        {"a line feed in a label",
         With(good, 3, [](defs::EditorRecord& r) { r.label_bytes[1] = '\n'; }),
         "page 1 field 4 (\"Y\\u000As\") has byte 10 in its label, which the screen takes for a "
         "line feed instead of showing it"},
    };
    for (const auto& c : cases) {
        WriteEditor(c.list);
        EXPECT_EQ(editor->LoadEditorDefinition(edit_path), c.reason) << c.what;
        EXPECT_TRUE(editor->Fields.empty()) << c.what;
    }
}

// A file of the size one was found to take seconds with is refused before
// a byte of it is read.
TEST_F(EditorDefinitionTest, AHugeFileIsRefusedForItsSize) {
    WriteBytes("");
    fs::resize_file(edit_path, 16u << 20);
    EXPECT_EQ(editor->LoadEditorDefinition(edit_path),
              "is too large for a definition file (16777216 bytes)");
    EXPECT_TRUE(editor->Fields.empty());
}

// A click key that is also a key with a use of its own: the editor takes
// it for the field and then for what it is, and a compile warns of it.
TEST_F(EditorDefinitionTest, AClickKeyThatOtherwiseActsLoads) {
    using defs::KeyCode;
    const KeyCode keys[] = {{'A', 0}, {9, 0}, {0, platform::scan::Up}, {0, platform::scan::F1}};
    for (const KeyCode key : keys) {
        std::vector<defs::EditorRecord> list = SamplePage();
        list[1].hot_key_char = key.ch;
        list[1].hot_key_scan = key.scan;
        const defs::Diagnostics found = defs::CheckEditorRules({list, defs::PagesOfList(list)});
        EXPECT_FALSE(defs::HasErrors(found)) << defs::DescribeKey(key);
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                [](const defs::Diagnostic& d) {
                                    return d.entry == 1 && d.severity == defs::Severity::Warning;
                                }),
                  1)
            << defs::DescribeKey(key);
        editor = std::make_unique<FieldEditor>(driver, display);
        WriteEditor(list);
        EXPECT_EQ(editor->LoadEditorDefinition(edit_path), "") << defs::DescribeKey(key);
        EXPECT_EQ(editor->Fields.size(), list.size());
    }
}

TEST_F(EditorDefinitionTest, ErrorsOfStyleTheProgramCopesWithDoNotStopIt) {
    // A second page's field whose set is none of the kinds stays unbound;
    // one whose length byte says more than a label holds shows 20 bytes.
    std::vector<defs::EditorRecord> list = SamplePage();
    list.back().char_set[0] = 0xFF;
    list.front().label_length = 25;
    ASSERT_TRUE(defs::HasErrors(defs::CheckEditorRules({list, defs::PagesOfList(list)})));
    WriteEditor(list);
    ASSERT_EQ(editor->LoadEditorDefinition(edit_path), "");
    EXPECT_FALSE(editor->Fields.back().Kind);
    EXPECT_EQ(editor->Fields.front().Label.size(), defs::kLabelMax);
}

}  // namespace
}  // namespace etacs::editor::testing
