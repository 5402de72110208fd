#pragma once
// The window a compare that found differences opens once its box has
// closed: a row for each difference under a heading, the value on the
// screen and the one in the telephone side by side. It scrolls with the
// cursor keys when there are more rows than fit, and Esc, Enter or a click
// on it closes it. It stays off the menu bar and the bottom row.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/Pc.h"
#include "ui/Display.h"
#include "ui/FrameWindow.h"
#include "ui/Input.h"

namespace etacs::ui {

// Texts in code page 437; each is cut to its column when the four do not
// fit the screen.
struct DifferenceRow {
    std::string Page;   // the page's title, or the area's for bytes no field shows
    std::string Field;  // the field's label, or "offset 17"
    std::string OnScreen;
    std::string InTelephone;
};

// Where the window stands and how its columns are cut.
struct DifferencesLayout {
    FrameWindow Frame;
    std::vector<int> Widths;  // of the four columns
    std::size_t Visible = 0;  // rows shown at once
};

inline constexpr std::size_t kDifferenceRowsShown = 16;

// Pre: rows is not empty.
DifferencesLayout LayOutDifferences(const std::vector<DifferenceRow>& rows);

class DifferencesWindow {
public:
    // idle: what runs while the window waits for a key, the receive step
    // of the telephone's display. Pre: every argument outlives the window.
    DifferencesWindow(platform::Pc& pc, Display& display, InputDevice& input, IdleStep idle)
        : pc_(pc), display_(display), input_(input), idle_(std::move(idle)) {}

    // Opens the window, waits until it is closed and closes it. Nothing for
    // no rows.
    void Show(const std::vector<DifferenceRow>& rows);

private:
    void DrawRows(const std::vector<DifferenceRow>& rows, const DifferencesLayout& layout,
                  std::size_t first);
    // Text at column 1 of an interior row, in the attribute, padded with
    // blanks to the interior's width.
    void PutRow(const FrameWindow& w, int row, const std::string& text, std::uint8_t attr);

    platform::Pc& pc_;
    Display& display_;
    InputDevice& input_;
    IdleStep idle_;
};

}  // namespace etacs::ui
