#include "platform/Console.h"

#include <algorithm>

#include "platform/Chars.h"

namespace etacs::platform {

namespace {
constexpr std::uint8_t kBell = 7;
using chars::kBackspace;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kBlink = 0x80;
}  // namespace

Console::Console(VideoMode start_mode) : start_mode_(start_mode) {}

void Console::Window(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2) return;
    SetTextArea({x1 - 1, y1 - 1, x2 - 1, y2 - 1});
}

void Console::SetTextArea(Area area) {
    area_ = area;
    cursor_col_ = area_.left;
    cursor_row_ = area_.top;
    Touch();
}

void Console::GotoXY(int x, int y) {
    const int col = area_.left + x - 1;
    const int row = area_.top + y - 1;
    if (x < 1 || y < 1 || col > area_.right || row > area_.bottom) return;
    cursor_col_ = col;
    cursor_row_ = row;
    Touch();
}

void Console::TextColor(std::uint8_t colour) {
    std::uint8_t fg = colour & 0x0F;
    if (colour & 0xF0) fg |= kBlink;
    attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | fg);
}

void Console::TextBackground(std::uint8_t colour) {
    attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::Write(std::uint8_t ch) {
    switch (ch) {
    case kBell:
        if (listener_) listener_->Bell();
        return;
    case kBackspace:
        if (cursor_col_ > area_.left) --cursor_col_;
        Touch();
        return;
    case kLineFeed:
        NewLine();
        return;
    case kCarriageReturn:
        cursor_col_ = area_.left;
        Touch();
        return;
    default:
        break;
    }
    cells_[cursor_row_ * kColumns + cursor_col_] = Cell{ch, attr_};
    Touch();
    if (++cursor_col_ > area_.right) {
        cursor_col_ = area_.left;
        NewLine();
    }
}

void Console::Write(std::string_view text) {
    for (char c : text) Write(static_cast<std::uint8_t>(c));
}

void Console::NewLine() {
    if (cursor_row_ < area_.bottom)
        ++cursor_row_;
    else
        Scroll();
    Touch();
}

void Console::Scroll() {
    for (int row = area_.top; row < area_.bottom; ++row) {
        auto* dst = &cells_[row * kColumns + area_.left];
        const auto* src = &cells_[(row + 1) * kColumns + area_.left];
        std::copy(src, src + (area_.right - area_.left + 1), dst);
    }
    auto* last = &cells_[area_.bottom * kColumns];
    std::fill(last + area_.left, last + area_.right + 1, Cell{' ', attr_});
}

void Console::ClrScr() {
    for (int row = area_.top; row <= area_.bottom; ++row) {
        auto* line = &cells_[row * kColumns];
        std::fill(line + area_.left, line + area_.right + 1, Cell{' ', attr_});
    }
    cursor_col_ = area_.left;
    cursor_row_ = area_.top;
    Touch();
}

void Console::ClrEol() {
    auto* line = &cells_[cursor_row_ * kColumns];
    std::fill(line + cursor_col_, line + area_.right + 1, Cell{' ', attr_});
    Touch();
}

Cell Console::GetCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= kColumns || row >= kRows) return Cell{};
    return cells_[row * kColumns + col];
}

void Console::PutCell(int col, int row, Cell cell) {
    if (col < 0 || row < 0 || col >= kColumns || row >= kRows) return;
    cells_[row * kColumns + col] = cell;
    Touch();
}

void Console::SetCursorVisible(bool visible) {
    cursor_visible_ = visible;
    Touch();
}

void Console::SetCursorShape(CursorShape shape) {
    cursor_shape_ = shape;
    Touch();
}

void Console::ShowNow() {
    if (listener_) listener_->ShowNow();
}

}  // namespace etacs::platform
