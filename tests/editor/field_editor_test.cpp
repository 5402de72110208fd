#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/FieldEditor.h"
#include "platform/DosFile.h"

namespace etacs::editor::testing {
namespace {

class FieldEditorTest : public EditorFixture {};

TEST_F(FieldEditorTest, LoaderResults) {
    auto page = SamplePage();
    WriteEditor({page.begin(), page.begin() + 3}, 20);
    EXPECT_EQ(editor->LoadEditorFile(edit_path), platform::io::kReadPastEnd);
    ASSERT_EQ(editor->Fields.size(), 3u);
    EXPECT_EQ(editor->Fields.front().Label, "Name");  // the file's last record
    EXPECT_EQ(editor->LoadEditorFile(edit_path), kAlreadyLoaded);
}

TEST_F(FieldEditorTest, WindowIsCentredWithTheTitleOfThePage) {
    // Widest line 10 + 20 + 10 = 40, lowest row 10.
    LoadAndBind(
        {Field(1, 1, 10, 10, std::string(20, 'L'), defs::FieldKind::NameText, 10, 1, kCustomer),
         Field(1, 2, 1, 3, "B", defs::FieldKind::Bit, 1, 1, kCustomer + 20)});
    editor->CurrentMenu = 3;
    editor->CurrentItem = 1;
    editor->OpenEditorWindow();
    const ui::FrameWindow& w = editor->EditorWindow;
    EXPECT_EQ(std::make_tuple(w.Left, w.Top, w.Right, w.Bottom), std::make_tuple(18, 7, 62, 18));
    EXPECT_EQ(w.Title, " CUSTOMER DATA ");
    EXPECT_EQ(editor->FieldCount, 2);
    EXPECT_EQ(editor->CurrentField, 1);
    editor->CloseEditorWindow();
}

TEST_F(FieldEditorTest, HexadecimalHalvesAreShownAndStoredApart) {
    image.CustomerData[20] = 0x3C;
    image.CustomerData[21] = 0x12;
    image.CustomerData[22] = 0xAB;
    LoadAndBind();
    OpenPage(1);
    EXPECT_EQ(Text(7, 2, 2), "3C");    // "Hex" + 2 blanks
    EXPECT_EQ(Text(8, 3, 4), "12AB");  // "Word" + 2 blanks
    editor->CurrentField = 2;
    EditWith({{0, scan::Right}, {'7', 0}});
    EXPECT_EQ(image.CustomerData[20], 0x37);
    EXPECT_EQ(editor->CurrentField, 3);
    EditWith({{0, scan::End}, {0, scan::Left}, {'f', 0}, {kEsc, 0}});
    EXPECT_EQ(image.CustomerData[22], 0xFB);
    EXPECT_EQ(image.CustomerData[21], 0x12);
}

TEST_F(FieldEditorTest, MovingOffEitherEndWrapsAroundThePage) {
    LoadAndBind();
    OpenPage(1);
    EditWith({{0, scan::Left}});  // first position of field 1
    EXPECT_EQ(editor->CurrentField, 5);
    EditWith({{0, scan::Right}, {0, scan::Right}});  // Decimal of 2: last position, then off
    EXPECT_EQ(editor->CurrentField, 1);
    EditWith({{kTab, 0}});
    EXPECT_EQ(editor->CurrentField, 2);
    EditWith({{0, 15}});  // Shift+Tab
    EXPECT_EQ(editor->CurrentField, 1);
    EditWith({{kEnter, 0}});
    EXPECT_EQ(editor->CurrentField, 2);
}

TEST_F(FieldEditorTest, TypingStoresAndBackspaceHomeAndEndOnlyMove) {
    LoadAndBind();
    OpenPage(1);
    EditWith({{'a', 0},
              {'b', 0},
              {kBackspace, 0},
              {'c', 0},
              {0, scan::Home},
              {'q', 0},
              {0, scan::End},
              {'z', 0}});
    EXPECT_EQ(image.CustomerData[10], 33);  // Q
    EXPECT_EQ(image.CustomerData[11], 19);  // C over B
    EXPECT_EQ(image.CustomerData[12], 0);   // never typed: Backspace erased nothing
    EXPECT_EQ(image.CustomerData[13], 43);  // Z at the last position moved on
    EXPECT_EQ(editor->CurrentField, 2);
}

TEST_F(FieldEditorTest, ARefusedCharacterBeepsAndChangesNothing) {
    LoadAndBind();
    OpenPage(1);
    const int bells = presenter.Bells();
    const defs::DataImage before = image;
    // '!' is typeable but not a name character; 0xE9 is no typeable
    // character at all and is passed over without a sound.
    EditWith({{'!', 0}, {0xE9, 0}, {kEsc, 0}});
    EXPECT_EQ(presenter.Bells(), bells + 1);
    EXPECT_EQ(image.CustomerData, before.CustomerData);
    EXPECT_EQ(editor->CurrentField, 0);
}

TEST_F(FieldEditorTest, YesNoTakesLowerCaseAndShowsWhatItStored) {
    LoadAndBind();
    OpenPage(1);
    editor->CurrentField = 4;
    EditWith({{'y', 0}});
    EXPECT_EQ(image.CustomerData[30], 12);
    EXPECT_EQ(At(7, 4).ch, 'Y');
}

TEST_F(FieldEditorTest, AnUnboundFieldEchoesButStoresNothing) {
    LoadAndBind();
    OpenPage(1);
    editor->CurrentField = 5;
    const defs::DataImage before = image;
    EditWith({{'7', 0}, {kEsc, 0}});
    EXPECT_EQ(At(9, 5).ch, '7');  // "Loose" + 2 blanks
    EXPECT_EQ(image.CustomerData, before.CustomerData);
}

TEST_F(FieldEditorTest, TheFieldBeingEditedIsHighlighted) {
    LoadAndBind();
    OpenPage(1);
    script.At(1000, [this] {
        EXPECT_EQ(At(8, 1).attr, 0x1F);  // white on blue over the brown window
        EXPECT_EQ(At(2, 1).attr, 0x6F) << "the label stays as it was";
        pc.Keys().Push(kEsc);
    });
    editor->EditField(editor->FindCurrentField(), zones);
    EXPECT_EQ(At(8, 1).attr, 0x6F) << "the highlight stayed after leaving";
}

TEST_F(FieldEditorTest, EscLeavesWithEveryChangeKept) {
    LoadAndBind();
    KeyAt(10, 'x');
    KeyAt(20, kEsc);
    RunPage(1);
    EXPECT_EQ(editor->CurrentField, 0);
    EXPECT_EQ(image.CustomerData[10], 41);  // X
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(FieldEditorTest, AClickOnAnotherValueMovesThereAtItsFirstPosition) {
    LoadAndBind();
    KeyAt(10, 'x');  // Name, position 0; the cursor moves to position 1
    script.At(100'000, [this] {
        const ui::FrameWindow& w = editor->EditorWindow;
        pc.Pointer().Report(static_cast<std::uint16_t>(w.Left + 9),
                            static_cast<std::uint16_t>(w.Top + 3), 1);
    });
    script.At(200'000, [this] { pc.Pointer().Report(1, 25, 0); });
    KeyAt(300, 'e');
    KeyAt(400, kEsc);
    RunPage(1);
    EXPECT_EQ(image.CustomerData[21], 0xE0);  // Word, position 0
    EXPECT_EQ(image.CustomerData[11], 0);
}

TEST_F(FieldEditorTest, AClickOnABarTitleLeavesWithThatMenuAndNoItem) {
    LoadAndBind();
    script.At(100'000, [this] { pc.Pointer().Report(12, 1, 1); });  // "Telephone"
    RunPage(1);
    pc.Pointer().Report(12, 1, 0);
    EXPECT_EQ(editor->CurrentMenu, 2);
    EXPECT_EQ(editor->CurrentItem, 0);
    EXPECT_LT(clock.NowUs(), 1'000'000);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(FieldEditorTest, AnItemShortcutLeavesWithThatChoice) {
    LoadAndBind();
    KeyAt(10, 0, 45);  // Alt+X: menu 2 item 10
    RunPage(1);
    EXPECT_EQ(editor->CurrentMenu, 2);
    EXPECT_EQ(editor->CurrentItem, 10);
}

TEST_F(FieldEditorTest, ThePagesOwnShortcutEditsTheSameFieldAgain) {
    LoadAndBind();
    KeyAt(10, 'a');          // Name position 0, then position 1
    KeyAt(20, 0, scan::F5);  // menu 3 item 1, this page
    KeyAt(30, 'q');          // back at position 0 of the same field
    KeyAt(40, kEsc);
    RunPage(1);
    EXPECT_EQ(image.CustomerData[10], 33);
    EXPECT_EQ(image.CustomerData[11], 0);
    EXPECT_EQ(editor->CurrentMenu, 3);
    EXPECT_EQ(editor->CurrentField, 0);
}

TEST_F(FieldEditorTest, APageWithoutFieldsEndsAtOnce) {
    LoadAndBind();
    RunPage(7);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
    EXPECT_LT(clock.NowUs(), 1'000'000);
}

class MonoEditorTest : public EditorFixture {
protected:
    MonoEditorTest() : EditorFixture(true) {}
};

TEST_F(MonoEditorTest, TheHighlightIsBlackOnGrey) {
    LoadAndBind();
    OpenPage(1);
    script.At(1000, [this] {
        EXPECT_EQ(At(8, 1).attr, 0x70);
        pc.Keys().Push(kEsc);
    });
    editor->EditField(editor->FindCurrentField(), zones);
}

TEST_F(FieldEditorTest, BindingStaysInsideTheImage) {
    std::vector<defs::EditorRecord> list = {
        Field(1, 1, 2, 1, "Country", defs::FieldKind::Decimal, 1, 3, 0x2720),
        Field(1, 2, 2, 2, "Zero", defs::FieldKind::Decimal, 1, 0, kCustomer),
        Field(1, 3, 2, 3, "Seven", defs::FieldKind::Decimal, 1, 7, kCustomer),
        Field(1, 4, 2, 4, "Past end", defs::FieldKind::NameText, 4, 1, kCustomer + 75),
        Field(1, 5, 2, 5, "Below", defs::FieldKind::Decimal, 1, 6, 0x2EFF),
        Field(1, 6, 2, 6, "Last", defs::FieldKind::HexWord, 4, 6, 0x2FA1),
        Field(1, 7, 2, 7, "Word end", defs::FieldKind::HexWord, 4, 6, 0x2FA2),
        Field(1, 8, 2, 8, "No kind", defs::FieldKind::Decimal, 1, 1, kCustomer),
    };
    list[7].char_set[0] = 0xFF;
    LoadAndBind(list);
    auto field = [this](const std::string& label) {
        for (const EditorField& f : editor->Fields)
            if (f.Label == label) return f.Data;
        return static_cast<std::uint8_t*>(nullptr);
    };
    EXPECT_EQ(field("Country"), &image.CountryData[1][6]);
    EXPECT_EQ(field("Zero"), nullptr);
    EXPECT_EQ(field("Seven"), nullptr);
    EXPECT_EQ(field("Past end"), nullptr);
    EXPECT_EQ(field("Below"), nullptr);
    EXPECT_EQ(field("Last"), &image.RadioParameters[161]);
    EXPECT_EQ(field("Word end"), nullptr);
    EXPECT_EQ(field("No kind"), nullptr);
    // Typing into the unbound ones reaches no byte.
    OpenPage(1);
    const defs::DataImage before = image;
    editor->CurrentField = 4;
    EditWith({{'A', 0}, {'B', 0}, {'C', 0}, {'D', 0}});
    EXPECT_EQ(image.CustomerData, before.CustomerData);
}

}  // namespace
}  // namespace etacs::editor::testing
