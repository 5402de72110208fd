// The handset window in virtual time with the simulated telephone on COM1:
// the two key layers and their codes, keys dropped while a key goes out, a
// held button, the painter's groups, and a window without a port.

#include <algorithm>
#include <string>
#include <vector>

#include "SimAppFixture.h"
#include "platform/Chars.h"
#include "sim/Codes.h"

namespace etacs::app {
namespace {

using platform::chars::kEsc;
using testing::kMs;
namespace key = sim::key;
// Drives the handset window with scripted keys and mouse reports and checks the bytes sent and the
// cells painted. Input is queued at virtual times before the window starts, because the call that
// runs it returns only once the window has closed; a script therefore has to end with an Esc that
// is not dropped. Checks on the open window are queued the same way and store what they see for
// comparison afterwards. The painting test instead opens the box itself, sets the change flags and
// calls the painter directly.
constexpr std::uint8_t kRelease = key::kRelease;
// The codes of the digits 1 to 9 follow one another, so 5 lies four after 1. The digit 0 has a
// constant of its own.
constexpr std::uint8_t kDigit5 = key::kDigit1 + 4;
constexpr std::uint8_t kModeDigit5 = key::kModeDigit1 + 4;

class HandsetWindowTest : public testing::SimAppTest {
protected:
    // Keys at these times (ms from now), then the window runs until it
    // closes; what the telephone heard meanwhile.
    std::vector<std::uint8_t> Run(std::vector<std::pair<std::int64_t, std::uint8_t>> keys) {
        const std::int64_t now = clock.NowUs();
        // Each callback copies its character, since it runs long after this loop has ended.
        for (auto [ms, ch] : keys)
            script.At(now + ms * kMs, [this, ch = ch] { pc.Keys().Push(ch); });
        // Drops what was sent before this run, so a table that calls Run again and again sees only
        // the bytes of its own row.
        sent.clear();
        app->RunHandsetWindow();
        std::vector<std::uint8_t> bytes;
        for (auto [at, b] : sent) bytes.push_back(b);
        return bytes;
    }
    // Interior cell of the handset window.
    platform::Cell Cell(int column, int row) {
        // Columns and rows count from 1 and the window's corner is cell 1, 1, hence the -1: column
        // 5 is Left + 4 on the screen.
        const ui::FrameWindow& w = dialogs[ui::Dialog::Handset];
        return pc.Screen().GetCell(w.Left + column - 1, w.Top + row - 1);
    }
    std::string Row(int row, int from, int count) {
        std::string s;
        for (int c = from; c < from + count; ++c) s.push_back(static_cast<char>(Cell(c, row).ch));
        return s;
    }
};

TEST_F(HandsetWindowTest, ANormalKeyGoesWithItsReleaseCode25MsLater) {
    Run({{100, '5'}, {400, kEsc}});
    std::vector<std::pair<std::int64_t, std::uint8_t>> keys;
    for (auto [at, b] : sent)
        if (b == kDigit5 || b == kRelease) keys.emplace_back(at, b);
    // Has to hold before the two elements are read by index.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].second, kDigit5);
    EXPECT_EQ(keys[1].second, kRelease);
    const std::int64_t gap = keys[1].first - keys[0].first;
    // Times are in microseconds. The release may not come before 25 ms have passed, and the 3 ms
    // above that leave room for the steps of the window's loop.
    EXPECT_GE(gap, 25 * kMs);
    EXPECT_LT(gap, 28 * kMs);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(HandsetWindowTest, EveryKeyOfBothLayersSendsItsCode) {
    struct Case {
        std::vector<std::uint8_t> typed;
        std::vector<std::uint8_t> codes;
    };
    // Letters count in either case. In the MODE row ten keys give eight codes, as S and e add
    // none; the row after it shows that a second M brings back the normal layer with its release
    // codes.
    const Case cases[] = {
        {{'1', '9', '0', '*', '#'},
         {key::kDigit1, kRelease, key::kDigit9, kRelease, key::kDigit0, kRelease, key::kStar,
          kRelease, key::kHash, kRelease}},
        {{'c', 'R', 's', 'E'},
         {key::kClear, kRelease, key::kRecall, kRelease, key::kSend, kRelease, key::kEnd,
          kRelease}},
        // MODE: no release codes in its layer; S and E send nothing there.
        {{'m', '5', '0', '*', '#', 'C', 'r', 'S', 'e', 'M'},
         {key::kModeOn, kModeDigit5, key::kModeDigit0, key::kModeStar, key::kModeHash,
          key::kModeClear, key::kModeRecall, key::kModeOff}},
        {{'M', 'M', '5'}, {key::kModeOn, key::kModeOff, kDigit5, kRelease}},
        {{'x', ' ', 0}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::int64_t, std::uint8_t>> keys;
        std::int64_t at = 100;
        // The first key comes at 200 ms and the others 100 ms apart, well beyond the 25 ms in
        // which a key would be dropped. Five keys end at 600 ms, and Esc follows at 800.
        for (std::uint8_t k : c.typed) keys.emplace_back(at += 100, k);
        keys.emplace_back(at + 200, kEsc);
        EXPECT_EQ(Run(keys), c.codes) << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST_F(HandsetWindowTest, TheModeLabelSaysWhichLayerIsOn) {
    std::string label_on, label_off;
    // The samples below are masked to four bits and can never be 0xFF, so a sample that was not
    // taken fails the comparison.
    std::uint8_t colour_on = 0xFF, colour_off = 0xFF;
    const std::int64_t now = clock.NowUs();
    // Taken between the first M at 100 ms and the second at 400; the next sample lies between the
    // second M and Esc at 600.
    script.At(now + 300 * kMs, [&] {
        label_on = Row(10, 3, 4);
        colour_on = Cell(3, 10).attr & 0x0F;
    });
    script.At(now + 500 * kMs, [&] {
        label_off = Row(10, 3, 4);
        colour_off = Cell(3, 10).attr & 0x0F;
    });
    Run({{100, 'M'}, {400, 'M'}, {600, kEsc}});
    EXPECT_EQ(label_on, "mode");
    EXPECT_EQ(colour_on, 0) << "black";
    EXPECT_EQ(label_off, "MODE");
    EXPECT_EQ(colour_off, 15) << "white";
}

TEST_F(HandsetWindowTest, KeysThatComeWhileAKeyGoesOutAreDroppedEscToo) {
    bool open_after_dropped_esc = false;
    // By 300 ms the Esc sent at 115 would have closed the window, had it not been dropped.
    script.At(clock.NowUs() + 300 * kMs,
              [&] { open_after_dropped_esc = display.OpenWindowCount() == 1; });
    // 6 and Esc come during the 25 ms after 5; the next Esc closes.
    EXPECT_EQ(Run({{100, '5'}, {110, '6'}, {115, kEsc}, {500, kEsc}}),
              (std::vector<std::uint8_t>{kDigit5, kRelease}));
    EXPECT_TRUE(open_after_dropped_esc);
}

TEST_F(HandsetWindowTest, AHeldButtonOnAKeySendsItOnce) {
    const ui::FrameWindow& w = dialogs[ui::Dialog::Handset];
    // Left + 9 is column 10 of the window, as columns count from 1.
    const auto col = static_cast<std::uint16_t>(w.Left + 9);  // the 5 key's label
    const auto row = static_cast<std::uint16_t>(w.Top + 14);
    const std::int64_t now = clock.NowUs();
    script.At(now + 100 * kMs, [=, this] { pc.Pointer().Report(col, row, 1); });
    // The button stays down for 1.9 seconds, long enough for any repeat to show up as further
    // codes.
    script.At(now + 2000 * kMs, [=, this] { pc.Pointer().Report(col, row, 0); });
    // A click on the frame line between 5 and 6 gives nothing.
    script.At(now + 2200 * kMs, [=, this] { pc.Pointer().Report(w.Left + 12, row, 1); });
    script.At(now + 2300 * kMs, [=, this] { pc.Pointer().Report(w.Left + 12, row, 0); });
    EXPECT_EQ(Run({{2600, kEsc}}), (std::vector<std::uint8_t>{kDigit5, kRelease}));
}

TEST_F(HandsetWindowTest, OnlyTheChangedGroupsArePainted) {
    // No window loop runs in this test, so it opens the box itself and has to close it at the end.
    dialogs.OpenHandsetBox();
    // Marks where every group paints; a group not painted leaves its mark.
    for (int row : {1, 2, 4, 5, 6})
        for (int col = 5; col <= 15; ++col)
            pc.Screen().PutCell(dialogs[ui::Dialog::Handset].Left + col - 1,
                                dialogs[ui::Dialog::Handset].Top + row - 1, {'~', 0x67});
    app->TextLineChanged = true;
    // The other groups are switched off by hand, so that only the text line may lose its marks.
    app->NumberLineChanged = app->PlainLampsChanged = app->ColourLampsChanged =
        app->StatusLampsChanged = false;
    // The ten visible characters start at index 13 of the text; the number line below starts at
    // index 22.
    app->TextLine = std::string(13, ' ') + "ON A CALL ";
    app->PaintHandset();
    EXPECT_EQ(Row(4, 5, 10), "ON A CALL ");
    // The mask keeps the blink bit 0x80 and the text colour and leaves out the background.
    EXPECT_EQ(Cell(5, 4).attr & 0x8F, 7) << "steady light grey";
    for (int row : {1, 2, 5, 6}) EXPECT_EQ(Row(row, 5, 11), std::string(11, '~')) << row;
    EXPECT_FALSE(app->TextLineChanged);

    // A blinking number line, and lamps in their colours; only their low
    // bytes count.
    app->NumberLine = std::string(22, ' ') + "0123456789";
    // Combined with light grey, 7, this gives the 0x87 expected below.
    app->NumberLineBlink = 0x80;
    app->NumberLineChanged = app->ColourLampsChanged = app->StatusLampsChanged = true;
    // The low byte of 0x0102 is 2, and that is the colour expected at the label; the 1 above it
    // must have no effect.
    app->ColourLamps[2] = 0x0102;  // SRV: green
    app->StatusLamps[3] = 0x84;    // Locked PC: red, blinking
    app->PaintHandset();
    EXPECT_EQ(Row(5, 5, 10), "0123456789");
    EXPECT_EQ(Cell(5, 5).attr & 0x8F, 0x87);
    EXPECT_EQ(Row(6, 8, 3), "SRV");
    EXPECT_EQ(Cell(8, 6).attr & 0x8F, 2);
    EXPECT_EQ(Row(1, 5, 9), "Locked PC");
    EXPECT_EQ(Cell(5, 1).attr & 0x8F, 0x84);
    EXPECT_EQ(pc.Screen().TextAttr() & 0x8F, 7) << "the text colour is 7 again";
    dialogs.CloseHandsetBox();
}

TEST_F(HandsetWindowTest, WithoutAPortTheWindowStillTakesKeysAndSendsNothing) {
    app->ClosePort();
    bool open = false;
    // Looks after all three keys have been taken and before Esc, so it shows that a key without a
    // port does not end the window.
    script.At(clock.NowUs() + 300 * kMs, [&] { open = display.OpenWindowCount() == 1; });
    EXPECT_TRUE(Run({{100, '5'}, {200, 'M'}, {250, '5'}, {400, kEsc}}).empty());
    EXPECT_TRUE(open);
    EXPECT_EQ(display.OpenWindowCount(), 0u);
}

TEST_F(HandsetWindowTest, TheTelephonesDisplayFollowsTheKeys) {
    std::string text, number;
    const std::int64_t now = clock.NowUs();
    // 700 ms after the last key, which gives the telephone time to answer and the window time to
    // paint, and still before Esc at 2000.
    script.At(now + 1500 * kMs, [&] {
        text = Row(4, 5, 10);
        number = Row(5, 5, 10);
    });
    Run({{200, '1'}, {400, '2'}, {600, '3'}, {800, 's'}, {2000, kEsc}});
    // Both lines are ten cells wide and filled from the right, so the blanks in front are part of
    // the check.
    EXPECT_EQ(text, "   CALLING");
    EXPECT_EQ(number, "       123");
}

}  // namespace
}  // namespace etacs::app
