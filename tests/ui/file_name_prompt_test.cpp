// The file-name prompt in virtual time: what it shows, every key of its
// one-line editor, its buttons, and the names it keeps between prompts.

#include <gtest/gtest.h>

#include <string>

#include "WaitingBoxTest.h"
#include "platform/Chars.h"
#include "ui/FileNamePrompt.h"

namespace etacs::ui {
namespace {

namespace scan = platform::scan;
using platform::chars::kBackspace;
using platform::chars::kCtrlX;
using platform::chars::kEnter;
using platform::chars::kEsc;

class FileNamePromptTest : public test::WaitingBoxTest {
protected:
    FileNamePromptTest() { names.FirstNamePrompt = 0; }
    void TypeText(const std::string& text) {
        std::int64_t at = clock.NowUs() + 100 * kMs;
        for (char c : text) {
            script.At(at, [this, c] { pc.Keys().Push(static_cast<std::uint8_t>(c)); });
            at += 50 * kMs;
        }
    }
    // Interior row of the box (1-based) as text.
    std::string BoxRow(int row) {
        const FrameWindow& box = dialogs[Dialog::FileName];
        std::string s;
        for (int col = box.Left; col < box.Right - 1; ++col)
            s.push_back(static_cast<char>(pc.Screen().GetCell(col, box.Top + row - 1).ch));
        return s;
    }
    FileNameAnswer Ask(FileKind kind, bool for_load) {
        FileNamePrompt prompt(pc, dialogs, *SystemInput, CountingIdle());
        return prompt.Ask(names, kind, for_load);
    }

    DialogWindows dialogs{display};
    FileNameDefaults names;
};

TEST_F(FileNamePromptTest, TheFirstPromptOfARunAnswersTheConfigurationUnseen) {
    names.FirstNamePrompt = 1;
    const int shows = presenter.Shows();
    const FileNameAnswer answer = Ask(FileKind::ShortNumbers, false);
    EXPECT_TRUE(answer.Accepted);
    EXPECT_EQ(answer.Name, "TYPEQ7R2.CNF");
    EXPECT_EQ(names.FirstNamePrompt, 0);
    EXPECT_EQ(presenter.Shows(), shows) << "something was drawn";
    EXPECT_EQ(display.OpenWindowCount(), 0u);
    EXPECT_EQ(clock.NowUs(), 0) << "it waited";
}

TEST_F(FileNamePromptTest, TheBoxSaysWhatIsAskedForAndOffersTheLastName) {
    struct Case {
        FileKind kind;
        bool for_load;
        const char* first_row;
    };
    const Case cases[] = {
        {FileKind::ConfigurationLoad, false, "Name for configuration save"},
        {FileKind::StationSave, false, "Name for configuration save"},
        {FileKind::ShortNumbers, false, "Name for short number save"},
        {FileKind::RadioSave, false, "Name for radio parameters save"},
        {FileKind::ShortNumbers, true, "Name for load"},
    };
    for (const Case& c : cases) {
        std::string rows[11];
        script.At(clock.NowUs() + 50 * kMs, [&] {
            for (int r = 1; r <= 11; ++r) rows[r - 1] = BoxRow(r);
        });
        Type({{kEnter, 0}});
        const FileNameAnswer answer = Ask(c.kind, c.for_load);
        EXPECT_TRUE(answer.Accepted);
        EXPECT_EQ(answer.Name, names[c.kind]);
        EXPECT_EQ(rows[0].substr(0, std::string(c.first_row).size()), c.first_row);
        EXPECT_EQ(rows[1].substr(0, 8), "file is:");
        const std::string& name = names[c.kind];
        EXPECT_EQ(rows[3].substr(0, 41), name + std::string(41 - name.size(), '_'));
        EXPECT_EQ(rows[6].substr(0, 15), "\xB3  <\xD9  \xB3 Accept");
        EXPECT_EQ(rows[9].substr(0, 15), "\xB3 Esc  \xB3 Cancel");
    }
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(FileNamePromptTest, TypingOverwritesOrInsertsAsTheInsertToggleSays) {
    TypeText("abc\r");
    EXPECT_EQ(Ask(FileKind::StationSave, false).Name, "ABCTION1.SAV");

    pc.Keys().ToggleInsert();  // the toggle is the machine's: it stays on
    TypeText("x\r");
    EXPECT_EQ(Ask(FileKind::ShortNumbers, true).Name, "XSHORTNO1.TXT");
    EXPECT_TRUE(InsertModeOn(pc.Keys()));
    // Ins typed in the prompt turns it off again for the next one.
    Type({{0, scan::Ins}, {'y', 0}, {kEnter, 0}});
    pc.Keys().ToggleInsert();  // what the terminal decoder does with Ins
    EXPECT_EQ(Ask(FileKind::RadioSave, false).Name, "YADPQ7R2.SAV");
}

TEST_F(FileNamePromptTest, TheCursorKeysMoveAndDeleteWithinTheName) {
    names[FileKind::StationSave] = "ABCDEF";
    // End, Left, Backspace: ABCEF; Home, Del: BCEF; Right, Right, q: BCQF.
    Type({{0, scan::End},
          {0, scan::Left},
          {kBackspace, 0},
          {0, scan::Home},
          {0, scan::Del},
          {0, scan::Right},
          {0, scan::Right},
          {'q', 0},
          {kEnter, 0}});
    EXPECT_EQ(Ask(FileKind::StationSave, false).Name, "BCQF");
    // Left at the start, Right and Del at the end, Backspace at the start:
    // nothing.
    Type({{0, scan::Left},
          {kBackspace, 0},
          {0, scan::End},
          {0, scan::Right},
          {0, scan::Del},
          {kEnter, 0}});
    EXPECT_EQ(Ask(FileKind::StationSave, false).Name, "BCQF");
    // A space and characters past 167 cannot be typed.
    Type({{' ', 0}, {0xE1, 0}, {1, 0}, {kEnter, 0}});
    EXPECT_EQ(Ask(FileKind::StationSave, false).Name, "BCQF");
    // Ctrl+X empties the name; Enter still accepts it.
    Type({{kCtrlX, 0}, {kEnter, 0}});
    const FileNameAnswer empty = Ask(FileKind::StationSave, false);
    EXPECT_TRUE(empty.Accepted);
    EXPECT_EQ(empty.Name, "");
}

TEST_F(FileNamePromptTest, ANameHoldsFortyOneCharacters) {
    const std::string longest(41, 'N');
    names[FileKind::ShortNumbers] = longest;
    std::string field;
    // End at 100 ms, z at 150, Enter at 200.
    script.At(clock.NowUs() + 180 * kMs, [&] { field = BoxRow(4); });
    Type({{0, scan::End}, {'z', 0}, {kEnter, 0}});
    EXPECT_EQ(Ask(FileKind::ShortNumbers, false).Name, longest);
    EXPECT_EQ(field.substr(0, 42), longest + " ") << "no underscore after a full name";
    // In insert mode a character inside a full name pushes the last one out.
    pc.Keys().SetInsertMode(true);
    names[FileKind::ShortNumbers] = std::string(40, 'N') + "L";
    TypeText("i\r");
    EXPECT_EQ(Ask(FileKind::ShortNumbers, false).Name, "I" + std::string(40, 'N'));
}

TEST_F(FileNamePromptTest, EscKeepsTheEditForTheNextPromptOfItsKind) {
    Type({{kCtrlX, 0}, {'j', 0}, {'o', 0}, {'b', 0}, {kEsc, 0}});
    const FileNameAnswer cancelled = Ask(FileKind::StationSave, false);
    EXPECT_FALSE(cancelled.Accepted);
    EXPECT_EQ(cancelled.Name, "JOB");
    Type({{kEnter, 0}});
    EXPECT_EQ(Ask(FileKind::StationSave, false).Name, "JOB");
    EXPECT_EQ(names[FileKind::RadioSave], "RADPQ7R2.SAV") << "another kind's name changed";
}

// The idle step given to the prompt is the telephone's receive step: it
// runs for as long as the box waits, and not before a key already there.
TEST_F(FileNamePromptTest, TheCallersIdleStepRunsWhileNothingIsTyped) {
    Type({{kEnter, 0}});
    EXPECT_TRUE(Ask(FileKind::StationSave, false).Accepted);
    EXPECT_GT(idle_steps, 0) << "the display was left alone while the box waited";
    idle_steps = 0;
    pc.Keys().Push(kEnter);
    EXPECT_TRUE(Ask(FileKind::StationSave, false).Accepted);
    EXPECT_EQ(idle_steps, 0) << "a key already typed waited for an idle step";
}

TEST_F(FileNamePromptTest, TheButtonsAnswerLikeTheirKeys) {
    const FrameWindow& box = dialogs[Dialog::FileName];
    const auto col = static_cast<std::uint16_t>(box.Left + 4);
    auto click = [&](std::uint16_t row) {
        script.At(clock.NowUs() + 100 * kMs, [=, this] { pc.Pointer().Report(col, row, 1); });
        script.At(clock.NowUs() + 150 * kMs, [=, this] { pc.Pointer().Report(col, row, 0); });
    };
    click(static_cast<std::uint16_t>(box.Top + 7));
    EXPECT_TRUE(Ask(FileKind::StationSave, false).Accepted);
    click(static_cast<std::uint16_t>(box.Top + 11));
    EXPECT_FALSE(Ask(FileKind::StationSave, false).Accepted);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

}  // namespace
}  // namespace etacs::ui
