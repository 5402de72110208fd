// The handset window's picture of the telephone's display and keypad, and
// the click zones that make its pictured keys answer like typed ones.

#include "ui/DialogWindows.h"

namespace etacs::ui {

namespace {

// Interior rows 3..19, each written from column 2. Rows 1 and 2 are the
// status words' and rows 4-6 the display's, which the painter fills.
constexpr const char* kPicture[] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3              \xB3",
    "\xB3              \xB3",
    "\xB3              \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
    "\xB3 SEND \xB3 \x02 END \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC2\xC4\xC1\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xB4",
    "\xB3MODE\xB3R/s \xB3\x43LR \xB3",  // \x43: the C of CLR
    "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB4",
    "\xB3 1  \xB3 2  \xB3 3  \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB4",
    "\xB3 4  \xB3 5  \xB3 6  \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB4",
    "\xB3 7  \xB3 8  \xB3 9  \xB3",
    "\xC3\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xB4",
    "\xB3 */\x1F\xB3 0  \xB3 #/\x1E\xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xD9",
};
constexpr int kFirstPictureRow = 3;

// A zone: its key, its first and last column from the frame's left edge,
// and its row from the frame's top.
struct KeyZone {
    char key;
    int from, to, row;
};
constexpr KeyZone kKeyZones[] = {
    {'S', 3, 8, 8},    {'E', 10, 15, 8},  {'M', 3, 6, 10},   {'R', 8, 11, 10},  {'C', 13, 16, 10},
    {'1', 3, 6, 12},   {'2', 8, 11, 12},  {'3', 13, 16, 12}, {'4', 3, 6, 14},   {'5', 8, 11, 14},
    {'6', 13, 16, 14}, {'7', 3, 6, 16},   {'8', 8, 11, 16},  {'9', 13, 16, 16}, {'*', 3, 6, 18},
    {'0', 8, 11, 18},  {'#', 13, 16, 18},
};

}  // namespace

void DialogWindows::OpenHandsetBox() {
    Open(Dialog::Handset);
    int row = kFirstPictureRow;
    for (const char* line : kPicture) WriteAt(2, row++, line);
}

void DialogWindows::AddHandsetZones(HotZoneList& zones, bool create) const {
    if (create) zones.Init();
    const FrameWindow& w = (*this)[static_cast<std::size_t>(Dialog::Handset)];
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    for (const KeyZone& z : kKeyZones)
        zones.Add(HotZone::Init(u16(w.Left + z.from), u16(w.Top + z.row), u16(w.Left + z.to),
                                u16(w.Top + z.row), static_cast<std::uint8_t>(z.key), 0));
}

}  // namespace etacs::ui
