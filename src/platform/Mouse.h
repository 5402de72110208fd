#pragma once
// The mouse driver as a text-mode DOS program sees it: reset and detect,
// show and hide the pointer, read position and buttons. Positions are in
// driver units, 8 to a text cell, as the drivers gave them in text modes.
// The terminal decoder reports what the terminal's mouse does.

#include <cstdint>

namespace etacs::platform {

struct MouseStatus {
    std::uint16_t x = 0;       // driver units, 8 per text column: column = x / 8 + 1
    std::uint16_t y = 0;       // 8 per row
    std::uint8_t buttons = 0;  // bit 0 left, bit 1 right (bit 2 middle, as three-button drivers)
    friend bool operator==(const MouseStatus&, const MouseStatus&) = default;
};

namespace mouse_button {
inline constexpr std::uint8_t Left = 0x01;
inline constexpr std::uint8_t Right = 0x02;
inline constexpr std::uint8_t Middle = 0x04;
inline constexpr std::uint8_t All = Left | Right | Middle;
}  // namespace mouse_button

class Mouse {
public:
    static constexpr std::uint16_t kUnitsPerCell = 8;

    // present: a pointing device is there (the terminal reports mice).
    explicit Mouse(bool present);

    bool Present() const { return present_; }

    // Driver function 0: pointer hidden (counter -1), buttons up, pointer
    // in the middle of the screen. False when there is no mouse.
    bool Reset();
    // Function 1: the counter goes up, but never past 0; visible at 0.
    void ShowPointer();
    // Function 2: the counter goes down; each hide needs a show to undo.
    void HidePointer();
    bool PointerVisible() const { return present_ && counter_ == 0; }
    // What a presenter draws: the visible pointer, but only once the mouse
    // has been used since keys were last typed, so that a keyboard user's
    // screen carries no stray inverted cell.
    bool PointerDrawn() const { return PointerVisible() && in_use_; }
    // Keys were typed: the pointer goes until the mouse is used again.
    void KeysTyped() { in_use_ = false; }
    // Function 3. All zero when there is no mouse.
    MouseStatus Status() const;

    // From the terminal decoder or a test: a 1-based cell (clamped to the
    // 80x25 screen) and the buttons held now. Ignored when there is no mouse.
    void Report(std::uint16_t column, std::uint16_t row, std::uint8_t buttons);
    // Every button up, the pointer where it is (a release was lost).
    void ReleaseAll();

    // Cell of the pointer, 0-based, for presenters.
    int PointerColumn() const { return status_.x / kUnitsPerCell; }
    int PointerRow() const { return status_.y / kUnitsPerCell; }

private:
    // The drivers kept the counter in a word; a hide past this is lost.
    static constexpr int kLowestCounter = -32768;

    bool present_;
    bool in_use_ = false;
    int counter_ = -1;
    MouseStatus status_{};
};

// The attribute a cell under the text-mode pointer is shown with: foreground
// and background swapped, brightness and blink kept. Where both colours are
// the same, a swap would hide the pointer, so both are inverted instead.
std::uint8_t PointerAttribute(std::uint8_t attr);

}  // namespace etacs::platform
