#include "platform/Mouse.h"

#include <algorithm>

#include "platform/Console.h"

namespace etacs::platform {

namespace {

// Where the drivers put the pointer at a reset: the middle of the screen.
constexpr MouseStatus kCentre{kColumns / 2 * Mouse::kUnitsPerCell, kRows / 2 * Mouse::kUnitsPerCell,
                              0};

std::uint16_t CellToUnits(std::uint16_t cell, int cells) {
    const int clamped = std::clamp<int>(cell, 1, cells);
    return static_cast<std::uint16_t>((clamped - 1) * Mouse::kUnitsPerCell);
}

}  // namespace

Mouse::Mouse(bool present) : present_(present) {
    if (present_) status_ = kCentre;
}

bool Mouse::Reset() {
    if (!present_) return false;
    counter_ = -1;
    status_ = kCentre;
    return true;
}

void Mouse::ShowPointer() {
    if (counter_ < 0) ++counter_;
}

void Mouse::HidePointer() {
    if (counter_ > kLowestCounter) --counter_;
}

MouseStatus Mouse::Status() const {
    return present_ ? status_ : MouseStatus{};
}

void Mouse::Report(std::uint16_t column, std::uint16_t row, std::uint8_t buttons) {
    if (!present_) return;
    status_.x = CellToUnits(column, kColumns);
    status_.y = CellToUnits(row, kRows);
    status_.buttons = buttons & mouse_button::All;
    in_use_ = true;
}

void Mouse::ReleaseAll() {
    status_.buttons = 0;
}

std::uint8_t PointerAttribute(std::uint8_t attr) {
    constexpr std::uint8_t kColourBits = 0x07;
    constexpr std::uint8_t kKeptBits = 0x88;  // bright foreground, blink
    const std::uint8_t fg = attr & kColourBits;
    const std::uint8_t bg = (attr >> 4) & kColourBits;
    if (fg == bg) return attr ^ 0x77;
    return static_cast<std::uint8_t>((attr & kKeptBits) | (fg << 4) | bg);
}

}  // namespace etacs::platform
