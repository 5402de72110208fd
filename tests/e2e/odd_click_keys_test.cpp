// An editor file whose click key is also a key with a use of its own: the
// program loads it, and the editor takes the key first for the field and
// then for what it is. The case is the shipped editor with one change.

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "defs/EditorList.h"
#include "platform/Keyboard.h"

namespace etacs::e2e {
namespace {

// Page 1's third field ("Country 2 on (A)") with a click key that is a key
// with a use of its own. Pressed on another field, it moves the cursor to
// the third; there it does what it always does.
class OddClickKeyTest : public E2eTest {
protected:
    void PutClickKey(std::uint8_t ch, std::uint8_t scan) {
        defs::EditorList list = defs::ReadEditorFile(ShippedFile("TYPEQ7R2.EDT")).list;
        for (defs::EditorRecord& r : list) {
            if (r.page != 1 || r.number != 3) continue;
            r.hot_key_char = ch;
            r.hot_key_scan = scan;
        }
        PutInWork("TYPEQ7R2.EDT", defs::WriteEditorFile(list));
    }
    // The number of the field whose value's first position the cursor is
    // at; 0 when it is at none.
    int CursorField() {
        const app::ServiceApp& app = *program->App();
        const int column = pc->Screen().CursorColumn() + 1;
        const int row = pc->Screen().CursorRow() + 1;
        for (const editor::EditorField& f : app.Fields) {
            if (f.Page == app.CurrentItem && f.Row != 0 &&
                column == app.EditorWindow.Left + app.ValueColumn(f) &&
                row == app.EditorWindow.Top + f.Row)
                return f.Number;
        }
        return 0;
    }
    // Where the value of page 1's field number is, on the screen.
    std::pair<int, int> ValueCell(int number) {
        const app::ServiceApp& app = *program->App();
        for (const editor::EditorField& f : app.Fields) {
            if (f.Page == 1 && f.Number == number)
                return {app.EditorWindow.Left + app.ValueColumn(f), app.EditorWindow.Top + f.Row};
        }
        ADD_FAILURE() << "no field " << number;
        return {1, 1};
    }
};

constexpr std::int64_t kKeyTakenMs = 200;

TEST_F(OddClickKeyTest, PressedElsewhereItMovesToTheFieldAndThereItActsAsItself) {
    // The shipped configuration has country 2 in use: "Y" in the field.
    const struct {
        const char* what;
        std::uint8_t ch, scan;
        int from_first;  // the field the cursor is on after the key on field 1
        int from_third;  // and after the key on field 3
    } cases[] = {
        {"a character the field types", 'N', 0, 3, 4},
        {"Tab", kTab, 0, 3, 4},
        {"Up", 0, scan::Up, 3, 2},
        {"an Alt+letter no entry has", 0, platform::scan::Letters['Z' - 'A'], 3, 3},
    };
    for (const auto& c : cases) {
        PutClickKey(c.ch, c.scan);
        Start({"/c1"});
        int start = 0, after_first = 0, after_third = 0;
        std::uint8_t first_value = 0, third_value = 0, first_before = 0;
        script->When("CUSTOMER DATA", [&] {
            start = CursorField();
            first_before = program->App()->Image.CustomerData[0];
            Key(c.ch, c.scan);
        });
        script->After(kKeyTakenMs, [&] {
            after_first = CursorField();
            Key(c.ch, c.scan);
        });
        script->After(kKeyTakenMs, [&] {
            after_third = CursorField();
            first_value = program->App()->Image.CustomerData[0];
            third_value = program->App()->Image.CustomerData[2];
            AltKey('X');
        });
        if (c.ch == 'N') ThenDiscardChanges();
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_EQ(start, 1) << c.what;
        EXPECT_EQ(after_first, c.from_first) << c.what;
        EXPECT_EQ(after_third, c.from_third) << c.what;
        EXPECT_EQ(first_value, first_before) << c.what << ": typed into the first field";
        // YesNo: 12 for Y, 0 for N.
        EXPECT_EQ(third_value, c.ch == 'N' ? 0 : 12) << c.what;
    }
}

// F1 is the about box's shortcut: a click on the value reports it, and the
// menus take it as they take the key.
TEST_F(OddClickKeyTest, AClickOnAValueWhoseKeyIsAShortcutChoosesItsEntry) {
    PutClickKey(0, platform::scan::F1);
    Start({"/c1"});
    int back_at = 0;
    script->When("CUSTOMER DATA", [&] {
        const auto [column, row] = ValueCell(3);
        Press(column, row);
    });
    script->When("S E R V I C E", [&] {
        Release();
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [] {});
    script->After(kKeyTakenMs, [&] {
        back_at = CursorField();
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(back_at, 1);
}

}  // namespace
}  // namespace etacs::e2e
