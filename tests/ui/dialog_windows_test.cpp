/*
 * Compares the window records that DialogWindows holds after construction with a table of corners,
 * titles and colours. No window is opened here, and that matters: opening a frame window
 * upper-cases the title and, in monochrome, changes the colours in the record itself.
 */
#include <gtest/gtest.h>

#include "ui/DialogWindows.h"
#include "ui/Display.h"

namespace etacs::ui {
namespace {

TEST(DialogWindows, HoldsTheElevenFixedWindows) {
    platform::Console console;
    Display display(console);
    DialogWindows d(display);
    // The colours are attribute numbers. The error box's 143 is 128 + 15: white with the blink bit
    // set, which must not be cut down to a four-bit colour.
    struct Case {
        Dialog index;
        int left, top, right, bottom;
        const char* title;
        int text, back;
    } cases[] = {
        {Dialog::ReadProgress, 4, 17, 33, 22, " WORKING ", 15, 7},
        {Dialog::CompareProgress, 4, 17, 33, 23, " WORKING ", 15, 7},
        {Dialog::FileExists, 2, 17, 31, 24, " WARNING ", 15, 4},
        {Dialog::Confirm, 2, 17, 31, 24, " ATTENTION ", 15, 4},
        {Dialog::Information, 2, 16, 40, 24, "", 15, 1},
        {Dialog::Error, 2, 19, 31, 24, " ERROR ", 143, 4},
        {Dialog::ComPortChoice, 20, 8, 60, 20, " SELECT COM PORT ", 15, 2},
        {Dialog::FileName, 4, 11, 47, 23, " ENTER FILE NAME ", 15, 3},
        {Dialog::Handset, 37, 4, 56, 24, " HANDSET ", 15, 6},
    };
    for (const auto& c : cases) {
        const FrameWindow& w = d[c.index];
        EXPECT_EQ(w.Left, c.left);
        EXPECT_EQ(w.Top, c.top);
        EXPECT_EQ(w.Right, c.right);
        EXPECT_EQ(w.Bottom, c.bottom);
        EXPECT_EQ(w.Title, c.title);
        EXPECT_EQ(w.FrameColor, 15);
        EXPECT_EQ(w.TitleColor, 14);
        EXPECT_EQ(w.TextColor, c.text);
        EXPECT_EQ(w.BackColor, c.back);
    }
}

}  // namespace
}  // namespace etacs::ui
