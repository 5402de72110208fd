#include "ui/DialogWindows.h"

namespace etacs::ui {

namespace {
struct Row {
    std::uint8_t left, top, right, bottom;
    const char* title;
    std::uint8_t frame, title_colour, text, back;
};

// Colours: 1 blue, 2 green, 3 cyan, 4 red, 6 brown, 7 light grey,
// 14 yellow, 15 white; 143 is blinking white.
constexpr Row kRows[DialogWindows::kCount] = {
    {4, 17, 33, 22, " WORKING ", 15, 14, 15, 7},
    {4, 17, 33, 22, " WORKING ", 15, 14, 15, 7},
    {4, 17, 33, 22, " WORKING ", 15, 14, 15, 7},
    {4, 17, 33, 23, " WORKING ", 15, 14, 15, 7},
    {2, 17, 31, 24, " WARNING ", 15, 14, 15, 4},
    {2, 17, 31, 24, " ATTENTION ", 15, 14, 15, 4},
    {2, 16, 40, 24, "", 15, 14, 15, 1},
    {2, 19, 31, 24, " ERROR ", 15, 14, 143, 4},
    {20, 8, 60, 20, " SELECT COM PORT ", 15, 14, 15, 2},
    {4, 11, 47, 23, " ENTER FILE NAME ", 15, 14, 15, 3},
    {37, 4, 56, 24, " HANDSET ", 15, 14, 15, 6},
};
}  // namespace

void DialogWindows::Init() {
    for (std::size_t i = 0; i < kCount; ++i) {
        const Row& r = kRows[i];
        windows_[i] = FrameWindow{r.left, r.top, r.right, r.bottom, r.title,
                                  r.frame, r.title_colour, r.text, r.back};
    }
}

}  // namespace etacs::ui
