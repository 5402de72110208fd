#include "ui/DifferencesWindow.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/Chars.h"
#include "platform/Keyboard.h"

namespace etacs::ui {

namespace {

namespace scan = platform::scan;
using platform::chars::kEnter;
using platform::chars::kEsc;
using platform::chars::ToByte;

constexpr int kGap = 2;     // blanks between two columns
constexpr int kMargin = 1;  // blanks at either side of the interior
// The frame keeps off the screen's first and last columns and rows: the
// menu bar is row 1, and the bottom row is the status line's.
constexpr int kFirstRow = 2, kLastRow = 24;
constexpr int kWidest = 80 - 2 - 2;  // interior columns
constexpr std::uint8_t kUpArrow = 0x18, kDownArrow = 0x19;

const DifferenceRow& Heading() {
    static const DifferenceRow heading{"Page", "Field", "On screen", "In telephone"};
    return heading;
}

std::array<const std::string*, 4> Cells(const DifferenceRow& r) {
    return {&r.Page, &r.Field, &r.OnScreen, &r.InTelephone};
}

int RowWidth(const std::vector<int>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0) +
           kGap * static_cast<int>(widths.size() - 1) + 2 * kMargin;
}

// "Esc or Enter closes", and with more rows than fit where the rows shown
// stand among them.
std::string Footer(std::size_t first, std::size_t visible, std::size_t total) {
    const std::string close = "Esc or Enter closes";
    if (visible >= total) return close;
    return std::to_string(first + 1) + "-" + std::to_string(first + visible) + " of " +
           std::to_string(total) + "  " + static_cast<char>(kUpArrow) +
           static_cast<char>(kDownArrow) + " PgUp PgDn Home End  " + close;
}

std::string Row(const std::array<const std::string*, 4>& cells, const std::vector<int>& widths) {
    std::string text(kMargin, ' ');
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto width = static_cast<std::size_t>(widths[i]);
        std::string cell = cells[i]->substr(0, width);
        cell.resize(width, ' ');
        text += cell;
        if (i + 1 < cells.size()) text.append(kGap, ' ');
    }
    return text;
}

// The first row shown after a key, page rows being shown at once and
// last_first the first one when the last row is shown.
std::size_t Scrolled(std::size_t first, std::uint8_t key, std::size_t page,
                     std::size_t last_first) {
    switch (key) {
    case scan::Up:
        return first > 0 ? first - 1 : first;
    case scan::Down:
        return std::min(last_first, first + 1);
    case scan::PgUp:
        return first - std::min(first, page);
    case scan::PgDn:
        return std::min(last_first, first + page);
    case scan::Home:
        return 0;
    case scan::End:
        return last_first;
    default:
        return first;
    }
}

}  // namespace

DifferencesLayout LayOutDifferences(const std::vector<DifferenceRow>& rows) {
    DifferencesLayout layout;
    for (const std::string* heading : Cells(Heading()))
        layout.Widths.push_back(static_cast<int>(heading->size()));
    for (const DifferenceRow& r : rows) {
        const auto cells = Cells(r);
        for (std::size_t i = 0; i < cells.size(); ++i)
            layout.Widths[i] = std::max(layout.Widths[i], static_cast<int>(cells[i]->size()));
    }
    // Too wide for the screen: the widest column gives way, a column at a time.
    while (RowWidth(layout.Widths) > kWidest)
        --*std::max_element(layout.Widths.begin(), layout.Widths.end());
    layout.Visible = std::min(rows.size(), kDifferenceRowsShown);
    // The footer is at its widest with the last rows shown.
    const std::size_t last_first = rows.size() - layout.Visible;
    const auto footer = static_cast<int>(Footer(last_first, layout.Visible, rows.size()).size());
    const int interior = std::min(kWidest, std::max(RowWidth(layout.Widths), footer + 2 * kMargin));
    // The heading, the rows and the footer inside the frame.
    const int height = static_cast<int>(layout.Visible) + 2 + 2;
    const int left = 1 + (80 - (interior + 2)) / 2;
    const int top = kFirstRow + (kLastRow - kFirstRow + 1 - height) / 2;
    namespace colour = platform::colour;
    layout.Frame = FrameWindow{ToByte(left),
                               ToByte(top),
                               ToByte(left + interior + 1),
                               ToByte(top + height - 1),
                               " DIFFERENCES ",
                               colour::kWhite,
                               colour::kYellow,
                               colour::kWhite,
                               colour::kBlue};
    return layout;
}

void DifferencesWindow::PutRow(const FrameWindow& w, int row, const std::string& text,
                               std::uint8_t attr) {
    // Cell by cell: texts are glyphs, and the interior's last cell never
    // scrolls the window.
    const int width = w.Width() - 2;
    for (int c = 0; c < width; ++c) {
        const auto at = static_cast<std::size_t>(c);
        const auto ch = static_cast<std::uint8_t>(at < text.size() ? text[at] : ' ');
        pc_.Screen().PutCell(w.Left + c, w.Top + row - 1, {ch, attr});
    }
}

void DifferencesWindow::DrawRows(const std::vector<DifferenceRow>& rows,
                                 const DifferencesLayout& layout, std::size_t first) {
    const PointerHidden pointer(&input_);
    const FrameWindow& w = layout.Frame;
    const std::uint8_t attr = pc_.Screen().TextAttr();
    for (std::size_t i = 0; i < layout.Visible; ++i)
        PutRow(w, static_cast<int>(i) + 2, Row(Cells(rows[first + i]), layout.Widths), attr);
    PutRow(w, static_cast<int>(layout.Visible) + 2,
           std::string(kMargin, ' ') + Footer(first, layout.Visible, rows.size()), attr);
}

void DifferencesWindow::Show(const std::vector<DifferenceRow>& rows) {
    if (rows.empty()) return;
    DifferencesLayout layout = LayOutDifferences(rows);
    FrameWindow& w = layout.Frame;
    input_.HideTextCursor();
    input_.HideMousePointer();
    display_.OpenFrameWindow(w);
    // The heading in the title's colour, which monochrome has made its own.
    const auto heading_attr =
        static_cast<std::uint8_t>((pc_.Screen().TextAttr() & 0xF0) | (w.TitleColor & 0x0F));
    PutRow(w, 1, Row(Cells(Heading()), layout.Widths), heading_attr);
    std::size_t first = 0;
    DrawRows(rows, layout, first);
    HotZoneList zones;
    zones.Add(HotZone::Init(w.Left, w.Top, w.Right, w.Bottom, kEsc, 0));
    {
        const PointerShown pointer(&input_);
        FreshInput input(input_);
        std::uint8_t ch = 0, key = 0;
        for (;;) {
            input.Wait(ch, key, zones, idle_);
            if (key == 0 && (ch == kEsc || ch == kEnter)) break;
            if (ch != 0) continue;
            const std::size_t was = first;
            first = Scrolled(first, key, layout.Visible, rows.size() - layout.Visible);
            if (first != was) DrawRows(rows, layout, first);
        }
    }
    zones.Done();
    input_.HideMousePointer();
    display_.CloseWindow(w);
    input_.ShowTextCursor();
}

}  // namespace etacs::ui
