#include "ui/Display.h"

namespace etacs::ui {

using platform::Cell;
using platform::Console;

namespace {
constexpr std::uint16_t kColourScreen = 0xB800;
constexpr std::uint16_t kMonoScreen = 0xB000;

// Double frame ╔═╗ ║ ╚═╝ and single frame ┌─┐ │ └─┘.
constexpr std::uint8_t kDoubleTopLeft = 0xC9, kDoubleHorizontal = 0xCD, kDoubleTopRight = 0xBB;
constexpr std::uint8_t kDoubleVertical = 0xBA, kDoubleBottomLeft = 0xC8, kDoubleBottomRight = 0xBC;
constexpr std::uint8_t kSingleTopLeft = 0xDA, kSingleHorizontal = 0xC4, kSingleTopRight = 0xBF;
constexpr std::uint8_t kSingleVertical = 0xB3, kSingleBottomLeft = 0xC0, kSingleBottomRight = 0xD9;
}  // namespace

std::string RepeatChar(std::uint8_t count, std::uint8_t ch) {
    return std::string(count, static_cast<char>(ch));
}

void Display::StartUp(platform::ExitChain& exits, DisplaySwitches switches) {
    exits.Register("display", [this] { ExitStep(); });
    window_stack_.clear();
    if (console_.StartMode() == platform::VideoMode::Monochrome) {
        MonoColors = true;
        VideoBase = kMonoScreen;
    } else {
        VideoBase = kColourScreen;
    }
    if (switches.Monochrome) MonoColors = true;
    DesktopAttr = MonoColors ? 0x07 : 0x17;
    if (switches.NoGrow) NoGrowEffect = true;
    FillDesktop();
}

void Display::ExitStep() {
    console_.TextColor(7);
    console_.TextBackground(0);
    console_.ClrScr();
}

void Display::FillDesktop() {
    for (int row = 0; row < platform::kRows; ++row)
        for (int col = 0; col < platform::kColumns; ++col)
            console_.PutCell(col, row, Cell{kDarkShade, DesktopAttr});
    PutStatusCells(0, platform::kColumns - 1);
}

void Display::ShowStatusRow(const std::string& text, std::uint8_t attr) {
    std::string row = text.substr(0, platform::kColumns);
    row.resize(platform::kColumns, ' ');
    if (row == status_text_ && attr == status_attr_) return;
    status_text_ = std::move(row);
    status_attr_ = attr;
    PutStatusCells(0, platform::kColumns - 1);
}

bool Display::CoveredByWindow(int col, int row) const {
    for (const SavedScreen& w : window_stack_) {
        const Console::Area& a = w.Saved;
        if (col >= a.left && col <= a.right && row >= a.top && row <= a.bottom) return true;
    }
    return false;
}

// Straight into the cell memory: the cursor, the text area and the current
// attribute stay as they are, so this may run in the middle of any drawing.
void Display::PutStatusCells(int from_col, int to_col) {
    if (status_text_.empty()) return;
    constexpr int kRow = platform::kRows - 1;
    for (int col = from_col; col <= to_col; ++col) {
        if (CoveredByWindow(col, kRow)) continue;
        console_.PutCell(
            col, kRow,
            Cell{static_cast<std::uint8_t>(status_text_[static_cast<std::size_t>(col)]),
                 status_attr_});
    }
}

void Display::SaveUnder(const FrameWindow& w) {
    SavedScreen saved;
    const Console::Area prior = console_.TextArea();
    saved.PriorLeft = static_cast<std::uint8_t>(prior.left);
    saved.PriorTop = static_cast<std::uint8_t>(prior.top);
    saved.PriorRight = static_cast<std::uint8_t>(prior.right);
    saved.PriorBottom = static_cast<std::uint8_t>(prior.bottom);
    saved.PriorAttr = console_.TextAttr();
    saved.PriorX = static_cast<std::uint8_t>(console_.WhereX());
    saved.PriorY = static_cast<std::uint8_t>(console_.WhereY());
    saved.Saved = {w.Left - 1, w.Top - 1, w.Right - 1, w.Bottom - 1};
    saved.BufferSize = static_cast<std::uint16_t>(w.Width() * w.Height() * 2);
    saved.Buffer.reserve(static_cast<std::size_t>(w.Width() * w.Height()));
    for (int row = saved.Saved.top; row <= saved.Saved.bottom; ++row)
        for (int col = saved.Saved.left; col <= saved.Saved.right; ++col)
            saved.Buffer.push_back(console_.GetCell(col, row));
    window_stack_.push_back(std::move(saved));
}

// Frame glyphs go straight into the cell memory in the current attribute:
// the same cells as writing them through the text area, and no wrap or
// scroll can ever happen, not even at the screen's last cell.
void Display::PutRun(int col, int row, std::uint8_t first, std::uint8_t middle, std::uint8_t last,
                     int count) {
    const std::uint8_t attr = console_.TextAttr();
    console_.PutCell(col - 1, row - 1, Cell{first, attr});
    for (int i = 1; i <= count; ++i) console_.PutCell(col - 1 + i, row - 1, Cell{middle, attr});
    console_.PutCell(col + count, row - 1, Cell{last, attr});
}

void Display::PutText(int col, int row, const std::string& text) {
    const std::uint8_t attr = console_.TextAttr();
    for (std::size_t i = 0; i < text.size(); ++i)
        console_.PutCell(col - 1 + static_cast<int>(i), row - 1,
                         Cell{static_cast<std::uint8_t>(text[i]), attr});
}

// (l, t, r, b) frame-relative, 1-based.
void Display::DrawFrameStep(int l, int t, int r, int b, bool full_rows, const FrameWindow& w) {
    const int x0 = w.Left - 1;  // screen column of frame column 0
    const int y0 = w.Top - 1;
    const int inner = r - l - 1;
    PutRun(x0 + l, y0 + t, kDoubleTopLeft, kDoubleHorizontal, kDoubleTopRight, inner);
    PutRun(x0 + l, y0 + t + 1, kDoubleVertical, ' ', kDoubleVertical, inner);
    for (int i = t + 2; i <= b - 2; ++i) {
        if (full_rows) {
            PutRun(x0 + l, y0 + i, kDoubleVertical, ' ', kDoubleVertical, inner);
        } else {
            PutRun(x0 + l, y0 + i, kDoubleVertical, ' ', ' ', 2);
            PutRun(x0 + r - 3, y0 + i, ' ', ' ', kDoubleVertical, 2);
        }
    }
    PutRun(x0 + l, y0 + b - 1, kDoubleVertical, ' ', kDoubleVertical, inner);
    PutRun(x0 + l, y0 + b, kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight, inner);
}

void Display::EnterInterior(const FrameWindow& w) {
    console_.TextColor(w.TextColor);
    console_.SetTextArea({w.Left, w.Top, w.Right - 2, w.Bottom - 2});
    console_.GotoXY(1, 1);
}

void Display::OpenFrameWindow(FrameWindow& w) {
    if (MonoColors) {
        w.FrameColor = 7;
        w.TitleColor = 15;
        w.TextColor = static_cast<std::uint8_t>((w.TextColor & 128) | 7);
        w.BackColor = 0;
    }
    SaveUnder(w);
    console_.TextColor(w.FrameColor);
    console_.TextBackground(w.BackColor);

    const int width = w.Width();
    const int height = w.Height();
    int l = NoGrowEffect ? 2 : width / 2;
    int r = NoGrowEffect ? width - 1 : width / 2;
    int t = NoGrowEffect ? 2 : height / 2;
    int b = NoGrowEffect ? height - 1 : height / 2;
    while (t > 1 || b < height || l > 1 || r < width) {
        for (int i = 0; i < 3; ++i) {
            if (l > 1) --l;
            if (r < width) ++r;
        }
        if (t > 1) --t;
        if (b < height) ++b;
        DrawFrameStep(l, t, r, b, NoGrowEffect, w);
        console_.ShowNow();  // every step of the growth is seen
    }

    console_.TextColor(w.TitleColor);
    for (char& c : w.Title)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const int title_col = width / 2 - static_cast<int>(w.Title.size()) / 2;
    PutText(w.Left - 1 + title_col, w.Top, w.Title);
    EnterInterior(w);
}

void Display::OpenBoxWindow(FrameWindow& w) {
    SaveUnder(w);
    console_.TextColor(w.FrameColor);
    console_.TextBackground(w.BackColor);
    const int inner = w.Width() - 2;
    PutRun(w.Left, w.Top, kSingleTopLeft, kSingleHorizontal, kSingleTopRight, inner);
    for (int row = w.Top + 1; row < w.Bottom; ++row)
        PutRun(w.Left, row, kSingleVertical, ' ', kSingleVertical, inner);
    PutRun(w.Left, w.Bottom, kSingleBottomLeft, kSingleHorizontal, kSingleBottomRight, inner);
    EnterInterior(w);
}

bool Display::CloseWindow(FrameWindow& w) {
    if (window_stack_.empty()) return false;
    const Console::Area area = console_.TextArea();
    w.Left = static_cast<std::uint8_t>(area.left);  // area.left (0-based) - 1 + 1
    w.Top = static_cast<std::uint8_t>(area.top);
    w.Right = static_cast<std::uint8_t>(area.right + 2);
    w.Bottom = static_cast<std::uint8_t>(area.bottom + 2);

    SavedScreen saved = std::move(window_stack_.back());
    window_stack_.pop_back();
    std::size_t i = 0;
    for (int row = saved.Saved.top; row <= saved.Saved.bottom; ++row)
        for (int col = saved.Saved.left; col <= saved.Saved.right; ++col)
            console_.PutCell(col, row, saved.Buffer[i++]);
    // What was saved under the window is the status line of its opening.
    if (saved.Saved.bottom == platform::kRows - 1)
        PutStatusCells(saved.Saved.left, saved.Saved.right);
    console_.SetTextAttr(saved.PriorAttr);
    console_.SetTextArea({saved.PriorLeft, saved.PriorTop, saved.PriorRight, saved.PriorBottom});
    console_.GotoXY(saved.PriorX, saved.PriorY);
    return true;
}

}  // namespace etacs::ui
