#pragma once
// A window's description. The opening operations read it and write into it
// (the upper-cased title, the monochrome colours, the rectangle at close).

#include <cstdint>
#include <string>

namespace etacs::ui {

struct FrameWindow {
    std::uint8_t Left = 1;    // screen columns and rows of the frame, 1-based, inclusive
    std::uint8_t Top = 1;
    std::uint8_t Right = 80;
    std::uint8_t Bottom = 25;
    std::string Title;        // CP437, at most 255 characters; empty for none
    std::uint8_t FrameColor = 15;
    std::uint8_t TitleColor = 14;
    std::uint8_t TextColor = 15;  // 16 and more: value mod 16 with blink
    std::uint8_t BackColor = 0;   // taken mod 8

    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

}  // namespace etacs::ui
