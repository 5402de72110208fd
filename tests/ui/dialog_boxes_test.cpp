#include <gtest/gtest.h>

#include <string>

#include "ShownText.h"
#include "platform/Console.h"
#include "platform/ExitChain.h"
#include "ui/DialogWindows.h"
#include "ui/Display.h"
#include "ui/ErrorMessages.h"

namespace etacs::ui {
namespace {

class DialogBoxesTest : public ::testing::Test {
protected:
    DialogBoxesTest() { display.StartUp(exits, {.NoGrow = true}); }
    ~DialogBoxesTest() override { exits.Run(); }

    // Interior row of the open box, as text.
    std::string Row(Dialog d, int row, int width) {
        const FrameWindow& w = dialogs[d];
        std::string s;
        for (int c = 0; c < width; ++c)
            s.push_back(static_cast<char>(console.GetCell(w.Left + c, w.Top + row - 1).ch));
        return s;
    }
    // The same row as the screen shows it.
    std::string ShownRow(Dialog d, int row, int width) {
        const FrameWindow& w = dialogs[d];
        return support::ShownCells(console, w.Left, w.Top + row - 1, width);
    }

    platform::Console console;
    platform::ExitChain exits;
    Display display{console};
    DialogWindows dialogs{display};
};

TEST_F(DialogBoxesTest, ProgressBoxesWriteTheirLinesAndWaitBehindThem) {
    dialogs.OpenShortNumbersBox(true);
    EXPECT_EQ(Row(Dialog::ShortNumberProgress, 1, 22), "Clearing short numbers");
    EXPECT_EQ(Row(Dialog::ShortNumberProgress, 4, 15), "Please wait... ");
    EXPECT_EQ(console.WhereX(), 16);
    EXPECT_EQ(console.WhereY(), 4);
    dialogs.CloseShortNumbersBox();
    dialogs.OpenShortNumbersBox(false);
    EXPECT_EQ(Row(Dialog::ShortNumberProgress, 1, 22), "Writing short numbers ");
    EXPECT_EQ(Row(Dialog::ShortNumberProgress, 2, 24), "in the mobile telephone.");
    dialogs.CloseShortNumbersBox();
    dialogs.OpenCompareBox();
    EXPECT_EQ(Row(Dialog::CompareProgress, 5, 15), "Please wait... ");
    dialogs.CloseCompareBox();
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(DialogBoxesTest, QuestionsDrawTheirButtonsAndWaitBehindTheQuestion) {
    dialogs.OpenConfirmBox("Program mobile telephone!");
    EXPECT_EQ(Row(Dialog::Confirm, 1, 25), "Program mobile telephone!");
    EXPECT_EQ(Row(Dialog::Confirm, 3, 20), "Are you sure (Y/N) ?");
    EXPECT_EQ(Row(Dialog::Confirm, 5, 17), "\xB3 Yes  \xB3 \xB3 No   \xB3");
    EXPECT_EQ(console.WhereX(), 22);
    EXPECT_EQ(console.WhereY(), 3);
    dialogs.CloseConfirmBox();
    dialogs.OpenOverwriteBox();
    EXPECT_EQ(Row(Dialog::FileExists, 3, 21), "overwrite it (Y/N) ? ");
    dialogs.CloseOverwriteBox();
}

TEST_F(DialogBoxesTest, ButtonZonesAnswerLikeTheirKeys) {
    HotZoneList zones;
    dialogs.AddYesNoZones(zones, true);
    dialogs.AddComPortZones(zones, false);
    auto key_at = [&zones](int column, int row) -> int {
        for (std::size_t i = 0; i < zones.Size(); ++i)
            if (zones.NewestFirst(i).Contains(static_cast<std::uint16_t>(column),
                                              static_cast<std::uint16_t>(row)))
                return zones.NewestFirst(i).KeyChar;
        return -1;
    };
    const FrameWindow& yes_no = dialogs[Dialog::Confirm];
    EXPECT_EQ(key_at(yes_no.Left + 1, yes_no.Top + 5), 'Y');
    EXPECT_EQ(key_at(yes_no.Left + 9, yes_no.Top + 5), -1) << "the gap between the buttons";
    EXPECT_EQ(key_at(yes_no.Left + 17, yes_no.Top + 6), 'N');
    const FrameWindow& com = dialogs[Dialog::ComPortChoice];
    EXPECT_EQ(key_at(com.Left + 2, com.Top + 3), '1');
    EXPECT_EQ(key_at(com.Left + 8, com.Top + 7), '2');
    EXPECT_EQ(key_at(com.Left + 5, com.Top + 11), 27) << "the empty row below the Esc button";
    dialogs.AddFileNameZones(zones, true);
    EXPECT_EQ(zones.Size(), 2u);
}

TEST_F(DialogBoxesTest, TheComPortBoxAndTheInformationTitle) {
    dialogs.OpenComPortBox();
    EXPECT_EQ(Row(Dialog::ComPortChoice, 9, 31), " \xB3 Esc \xB3 Press ESC to continue.");
    dialogs.CloseComPortBox();
    dialogs.OpenAboutBox(" about ");
    EXPECT_EQ(dialogs[Dialog::Information].Title, " ABOUT ");
    dialogs.CloseAboutBox();
}

TEST_F(DialogBoxesTest, ErrorBoxWritesTheMessageOfItsNumber) {
    dialogs.OpenErrorBox(2);
    EXPECT_EQ(Row(Dialog::Error, 1, 26), "This program does not work");
    EXPECT_EQ(Row(Dialog::Error, 3, 10), "telephone.");
    EXPECT_EQ(Row(Dialog::Error, 4, 28), std::string(28, ' '));
    dialogs.CloseErrorBox();
    dialogs.OpenErrorBox(7);
    EXPECT_EQ(Row(Dialog::Error, 1, 28), std::string(28, ' '));
    dialogs.CloseErrorBox();
    EXPECT_EQ(ErrorMessageLines(14)[0], ErrorMessageLines(24)[0]);
    for (std::int16_t n : {0, 9, 26, 29, 32, -1}) EXPECT_TRUE(ErrorMessageLines(n).empty()) << n;
    EXPECT_EQ(ErrorMessageLines(25), std::vector<std::string>{"Unable to open Comport."});
}

}  // namespace
}  // namespace etacs::ui

namespace etacs::ui {
namespace {

// The handset picture as the box shows it, and a click on every cell of
// rows 8-18: the label of a pictured key gives its key, a frame line
// gives nothing.
TEST_F(DialogBoxesTest, TheHandsetPictureAndItsKeys) {
    dialogs.OpenHandsetBox();
    // The interior's 18 columns; rows 1 and 2 and the display's rows 4-6
    // are left to the painter of the status words and the display.
    const char* const picture[] = {
        "                  ",  // 1
        "                  ",  // 2
        " ┌──────────────┐ ",  // 3
        " │              │ ",  // 4
        " │              │ ",  // 5
        " │              │ ",  // 6
        " ├──────┬───────┤ ",  // 7
        " │ SEND │ ☻ END │ ",  // 8
        " ├────┬─┴──┬────┤ ",  // 9
        " │MODE│R/s │CLR │ ",  // 10
        " ├────┼────┼────┤ ",  // 11
        " │ 1  │ 2  │ 3  │ ",  // 12
        " ├────┼────┼────┤ ",  // 13
        " │ 4  │ 5  │ 6  │ ",  // 14
        " ├────┼────┼────┤ ",  // 15
        " │ 7  │ 8  │ 9  │ ",  // 16
        " ├────┼────┼────┤ ",  // 17
        " │ */▼│ 0  │ #/▲│ ",  // 18
        " └────┴────┴────┘ ",  // 19
    };
    for (int row = 1; row <= 19; ++row)
        EXPECT_EQ(ShownRow(Dialog::Handset, row, 18), picture[row - 1]) << "row " << row;
    // What a click on each interior cell of rows 8-18 gives: the key, or
    // '.' for nothing. Columns 1-18 of the interior.
    const char* clicks[] = {
        "..SSSSSS.EEEEEE...",  // 8: SEND, END (the face and the blank before END too)
        "..................",  // 9
        "..MMMM.RRRR.CCCC..",  // 10
        "..................",  // 11
        "..1111.2222.3333..",  // 12
        "..................",  // 13
        "..4444.5555.6666..",  // 14
        "..................",  // 15
        "..7777.8888.9999..",  // 16
        "..................",  // 17
        "..****.0000.####..",  // 18
    };
    HotZoneList zones;
    dialogs.AddHandsetZones(zones, true);
    ASSERT_EQ(zones.Size(), 17u);
    EXPECT_EQ(zones.NewestFirst(16).KeyChar, 'S') << "SEND first";
    EXPECT_EQ(zones.NewestFirst(0).KeyChar, '#') << "# last";
    const FrameWindow& w = dialogs[Dialog::Handset];
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 18; ++c) {
            // Interior column c + 1 is screen column Left + c + 1.
            const auto col = static_cast<std::uint16_t>(w.Left + c + 1);
            const auto row = static_cast<std::uint16_t>(w.Top + r + 8);
            char got = '.';
            for (std::size_t i = 0; i < zones.Size(); ++i) {
                const HotZone& z = zones.NewestFirst(i);
                if (z.Contains(col, row)) {
                    got = static_cast<char>(z.KeyChar);
                    EXPECT_EQ(z.KeyScan, 0);
                    break;
                }
            }
            EXPECT_EQ(got, clicks[r][c]) << "interior column " << c + 1 << ", row " << r + 8;
        }
    }
    dialogs.CloseHandsetBox();
    // Opened again, the same picture.
    dialogs.OpenHandsetBox();
    EXPECT_EQ(ShownRow(Dialog::Handset, 12, 18), picture[11]);
    dialogs.CloseHandsetBox();
}

}  // namespace
}  // namespace etacs::ui

namespace etacs::ui {
namespace {

// The cause under an error's message, in rows of the box's 28 columns.
TEST(CauseLinesTest, WordsWrapAPathFillsItsRowsAndNoByteSteersTheScreen) {
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {}},
        {"STATION1.SAV: is read-only", {"STATION1.SAV: is read-only"}},
        {"COM1 /dev/ttyUSB0: Permission denied", {"COM1 /dev/ttyUSB0:", "Permission denied"}},
        // A word longer than a row goes on where the row before ends.
        {"files stay in /home/technician/jobs/customer-17",
         {"files stay in /home/technici", "an/jobs/customer-17"}},
        {std::string(30, 'x'), {std::string(28, 'x'), "xx"}},
        // Exactly a row: no empty row after it.
        {std::string(28, 'y'), {std::string(28, 'y')}},
        {"A\nB\x1B[2J", {"A?B?[2J"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CauseLines(c.text, 28), c.rows) << c.text;
}

}  // namespace
}  // namespace etacs::ui

namespace etacs::ui {
namespace {

// The parts of a cause in the rows the message leaves: each part its first
// row before any part a second, the rest in order, and nothing past the
// rows there are.
TEST(CauseRowsTest, EachPartGetsARowBeforeAnyGetsTwo) {
    const std::string long_part = "COM1 /dev/ttyUSB0 not open: permission denied";
    const struct {
        ErrorReport report;
        std::size_t rows;
        std::vector<std::string> shown;
    } cases[] = {
        {{1, "no port was chosen", {"Alt+O chooses a port"}},
         2,
         {"no port was chosen", "Alt+O chooses a port"}},
        // The hint keeps its row; the first part's second row goes.
        {{1, long_part, {"Alt+O chooses a port"}},
         2,
         {"COM1 /dev/ttyUSB0 not open:", "Alt+O chooses a port"}},
        {{1, long_part, {"Alt+O chooses a port"}},
         3,
         {"COM1 /dev/ttyUSB0 not open:", "permission denied", "Alt+O chooses a port"}},
        // Three parts, two rows: the third is left for standard error.
        {{1, "COM1 sim not open", {"Alt+O chooses a port", "why"}},
         2,
         {"COM1 sim not open", "Alt+O chooses a port"}},
        {{99, "no file name given"}, 4, {"no file name given"}},
        {{2, "type bytes 7 7 7 (type 5)"}, 1, {"type bytes 7 7 7 (type 5)"}},
        {{2, "no answer"}, 0, {}},
        {{4, "", {"", "only"}}, 3, {"only"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CauseRows(c.report, 28, c.rows), c.shown) << c.report.Cause << ", " << c.rows;
}

// One line an error for standard error: the message's lines joined, the
// cause's parts in brackets, no byte that would steer a terminal.
TEST(ErrorLineTest, TheMessageThenTheCauseInBrackets) {
    const struct {
        ErrorReport report;
        std::string line;
    } cases[] = {
        {{4, {}}, "Receive error."},
        {{1, "no port was chosen", {"Alt+O chooses a port"}},
         "No response from the mobile telephone. (no port was chosen; Alt+O chooses a port)"},
        {{99, "no file name given"}, "no file name given"},
        {{7, {}}, ""},
        {{18, "A\x1B[2J.SAV: No such file or directory"},
         "Unable to open LOAD file. (A?[2J.SAV: No such file or directory)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorLine(c.report), c.line) << c.line;
}

}  // namespace
}  // namespace etacs::ui
