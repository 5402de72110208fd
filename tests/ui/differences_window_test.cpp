// The differences window in virtual time: where it stands for few and
// many rows and for texts too long for the screen, what it draws, and that
// it gives the screen back as it found it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaitingBoxTest.h"
#include "platform/Keyboard.h"
#include "ui/DifferencesWindow.h"

namespace etacs::ui {
namespace {

namespace scan = platform::scan;
constexpr std::uint8_t kEsc = 27;

// Numbers the labels so that rows can be told apart: Rows(2) gives "Own number 0" and "Own number
// 1". The two values differ in their last digit, as a real difference would.
std::vector<DifferenceRow> Rows(std::size_t n, const std::string& label = "Own number") {
    std::vector<DifferenceRow> rows;
    for (std::size_t i = 0; i < n; ++i)
        rows.push_back(
            {"Customer data", label + " " + std::to_string(i), "A412345678", "A412345670"});
    return rows;
}

TEST(DifferencesLayoutTest, TheWindowKeepsOffTheMenuBarAndTheBottomRowAndFitsItsTexts) {
    // Four texts of 60 characters need 240 columns, three times the screen, so the layout has to
    // narrow its columns rather than widen the frame.
    const std::string wide(60, 'W');
    struct Case {
        const char* what;
        std::vector<DifferenceRow> rows;
        std::size_t visible;
    };
    const Case cases[] = {
        {"one row", Rows(1), 1},
        {"as many as fit", Rows(kDifferenceRowsShown), kDifferenceRowsShown},
        {"more than fit", Rows(100), kDifferenceRowsShown},
        {"texts too wide", {{wide, wide, wide, wide}}, 1},
    };
    for (const Case& c : cases) {
        const DifferencesLayout layout = LayOutDifferences(c.rows);
        const FrameWindow& w = layout.Frame;
        EXPECT_EQ(layout.Visible, c.visible) << c.what;
        EXPECT_GE(w.Top, 2) << c.what;
        EXPECT_LE(w.Bottom, 24) << c.what;
        // The four extra lines are the two frame lines, one line above the rows and the key hint
        // below them. One row therefore gives a height of 5.
        EXPECT_EQ(w.Height(), static_cast<int>(c.visible) + 4) << c.what;
        EXPECT_GE(w.Left, 2) << c.what;
        EXPECT_LE(w.Right, 79) << c.what;
        // Each column counts its width plus a gap of 2, and the gap after the last one is taken
        // off again below. Widths of 10 and 20 give 2 + 12 + 22 - 2 = 34, to be held against the
        // width without the two frame sides.
        int row = 2;  // the margins
        for (int width : layout.Widths) row += width + 2;
        EXPECT_LE(row - 2, w.Width() - 2) << c.what << ": the columns do not fit the interior";
        for (int width : layout.Widths) EXPECT_GE(width, 4) << c.what;
    }
}

class DifferencesWindowTest : public test::WaitingBoxTest {
protected:
    // Takes a screen row counted from 1 and returns all 80 columns, so a character's place in the
    // string is its screen column less one.
    std::string ScreenRow(int row) {
        std::string s;
        for (int col = 0; col < 80; ++col)
            s.push_back(static_cast<char>(pc.Screen().GetCell(col, row - 1).ch));
        return s;
    }
    // Returns when the window has closed, so keys and snapshots must be put in the script before
    // this is called.
    void Show(const std::vector<DifferenceRow>& rows) {
        DifferencesWindow window(pc, display, *SystemInput, CountingIdle());
        window.Show(rows);
    }
};

TEST_F(DifferencesWindowTest, ATooLongValueIsCutAtItsColumnAndTheScreenComesBack) {
    const auto before = pc.Screen().Cells();
    const std::vector<DifferenceRow> rows = {
        {"Customer data", "Own number", "A412345678", "A412345670"},
        {"Country data 1", "Operator name", std::string(70, 'X'), "NORTHCALL"},
    };
    const DifferencesLayout layout = LayOutDifferences(rows);
    std::vector<std::string> shown;
    // Runs at 50 ms, before the first key that Type sets at 100 ms, so the rows are read while the
    // window is open and untouched.
    script.At(50 * kMs, [&] {
        for (int r = layout.Frame.Top; r <= layout.Frame.Bottom; ++r) shown.push_back(ScreenRow(r));
    });
    Type({{'x', 0}, {0, scan::Down}, {kEsc, 0}});
    Show(rows);
    // Two rows plus four lines make 6. The check has to stop the test on failure, since the lines
    // below index into shown.
    ASSERT_EQ(shown.size(), 6u);
    // Left and Right count from 1 and string places from 0. An X in either place would mean that
    // the value of 70 characters ran over the frame.
    const std::size_t left = layout.Frame.Left - 1u, right = layout.Frame.Right - 1u;
    for (const std::string& row : shown) {
        EXPECT_NE(row[left], 'X');
        EXPECT_NE(row[right], 'X') << row;
    }
    EXPECT_NE(shown[2].find("Customer data   Own number     A412345678"), std::string::npos)
        << shown[2];
    EXPECT_NE(shown[3].find("NORTHCALL"), std::string::npos)
        << "the telephone's value was lost: " << shown[3];
    EXPECT_NE(shown[4].find("Esc or Enter closes"), std::string::npos) << shown[4];
    EXPECT_EQ(pc.Screen().Cells(), before) << "the screen was not given back";
    EXPECT_EQ(display.OpenWindowCount(), 0u);
    EXPECT_GT(idle_steps, 0) << "the telephone's display was left alone while the window waited";
}

TEST_F(DifferencesWindowTest, NoRowsOpenNothing) {
    const int shows = presenter.Shows();
    // No key is in the script, so nothing typed could close a window opened by mistake; the counts
    // of shows and of time must both stand still.
    Show({});
    EXPECT_EQ(presenter.Shows(), shows);
    EXPECT_EQ(clock.NowUs(), 0) << "it waited";
}

}  // namespace
}  // namespace etacs::ui
