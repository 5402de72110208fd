#pragma once
// The PC's 80x25 text screen and the text services of a DOS console unit.
// The console knows nothing of terminals: it keeps the cell memory and tells
// its listener when the bell rings or when the program wants its work shown.

#include <array>
#include <cstdint>
#include <string_view>

namespace etacs::platform {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// One screen cell: a CP437 character and an attribute byte
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class VideoMode : std::uint8_t { Colour = 3, Monochrome = 7 };

// The sixteen colours of the text modes, as attribute nibbles.
namespace colour {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGray = 7;
inline constexpr std::uint8_t kDarkGray = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
// Black on light grey: the inverse of the monochrome screen.
inline constexpr std::uint8_t kInverse = kLightGray << 4 | kBlack;
}  // namespace colour

// Hardware cursor shape as the video BIOS keeps it: start and end scan line.
struct CursorShape {
    std::uint8_t start = 6;
    std::uint8_t end = 7;
    friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

class ConsoleListener {
public:
    virtual ~ConsoleListener() = default;
    virtual void Bell() = 0;
    // The program has finished a visible step (a frame of a growing window)
    // and wants it on the screen now, not at the next idle moment.
    virtual void ShowNow() = 0;
};

class Console {
public:
    // Text area in 0-based screen coordinates, inclusive.
    struct Area {
        int left = 0, top = 0, right = kColumns - 1, bottom = kRows - 1;
        friend bool operator==(const Area&, const Area&) = default;
    };

    explicit Console(VideoMode start_mode = VideoMode::Colour);

    void SetListener(ConsoleListener* listener) { listener_ = listener; }

    VideoMode StartMode() const { return start_mode_; }
    void SetStartMode(VideoMode mode) { start_mode_ = mode; }

    // 1-based, inclusive; an area that does not fit the screen is ignored.
    void Window(int x1, int y1, int x2, int y2);
    Area TextArea() const { return area_; }
    void SetTextArea(Area area);

    // Cursor relative to the text area, 1-based; a position outside is ignored.
    void GotoXY(int x, int y);
    int WhereX() const { return cursor_col_ - area_.left + 1; }
    int WhereY() const { return cursor_row_ - area_.top + 1; }
    // Absolute 0-based cursor cell, for presenters.
    int CursorColumn() const { return cursor_col_; }
    int CursorRow() const { return cursor_row_; }

    // Colours 0..15 (16 and more: value mod 16 with blink); background 0..7.
    void TextColor(std::uint8_t colour);
    void TextBackground(std::uint8_t colour);
    std::uint8_t TextAttr() const { return attr_; }
    void SetTextAttr(std::uint8_t attr) { attr_ = attr; }

    // Only 7, 8, 10 and 13 are control characters; every other byte is a glyph.
    void Write(std::uint8_t ch);
    void Write(std::string_view text);
    void ClrScr();
    void ClrEol();

    // Direct cell memory, 0-based column and row; out of range reads a blank.
    Cell GetCell(int col, int row) const;
    void PutCell(int col, int row, Cell cell);
    const std::array<Cell, kColumns * kRows>& Cells() const { return cells_; }

    bool CursorVisible() const { return cursor_visible_; }
    void SetCursorVisible(bool visible);
    CursorShape GetCursorShape() const { return cursor_shape_; }
    void SetCursorShape(CursorShape shape);

    // Raised on every change of cells or cursor, so a presenter can skip work.
    std::uint64_t Version() const { return version_; }

    void ShowNow();

private:
    void Scroll();
    void NewLine();
    void Touch() { ++version_; }

    std::array<Cell, kColumns * kRows> cells_{};
    Area area_{};
    int cursor_col_ = 0;
    int cursor_row_ = 0;
    std::uint8_t attr_ = 0x07;
    bool cursor_visible_ = true;
    CursorShape cursor_shape_{};
    VideoMode start_mode_;
    std::uint64_t version_ = 0;
    ConsoleListener* listener_ = nullptr;
};

}  // namespace etacs::platform
