#pragma once
// The screen as the program's windows use it: the desktop, framed windows
// that save what they cover and nest strictly, and the display's start-up
// and exit steps.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/ExitChain.h"
#include "ui/FrameWindow.h"

namespace etacs::ui {

inline constexpr std::uint8_t kDarkShade = 0xB2;

// What an open window gives back when it closes.
struct SavedScreen {
    std::uint8_t PriorRight = 0;  // prior text area, 0-based
    std::uint8_t PriorBottom = 0;
    std::uint8_t PriorLeft = 0;
    std::uint8_t PriorTop = 0;
    std::uint8_t PriorAttr = 0;
    std::uint8_t PriorX = 1;  // cursor, relative to the prior text area
    std::uint8_t PriorY = 1;
    std::uint16_t BufferSize = 0;  // W x H x 2
    // The cells under the frame, top row first. The rectangle is kept with
    // them so a restore can never copy outside what was saved.
    platform::Console::Area Saved;
    std::vector<platform::Cell> Buffer;
};

// Switches the display start-up reads, asked by the start sequence.
struct DisplaySwitches {
    bool Monochrome = false;  // "/M"
    bool NoGrow = false;      // "/E"
};

class Display {
public:
    explicit Display(platform::Console& console) : console_(console) {}

    // Start-up: registers the exit step, chooses the screen memory and the
    // colour scheme, fills the desktop.
    void StartUp(platform::ExitChain& exits, DisplaySwitches switches);
    // Light grey on black, the active text area cleared.
    void ExitStep();
    void FillDesktop();

    void OpenFrameWindow(FrameWindow& w);
    void OpenBoxWindow(FrameWindow& w);
    // Closes the newest window, whatever w is; w receives its rectangle.
    bool CloseWindow(FrameWindow& w);

    std::size_t OpenWindowCount() const { return window_stack_.size(); }

    // The desktop's last row as a status line: text (CP437, cut or padded
    // to the row's width) in attr. Written only into the cells no open
    // window covers; a window that closes gives back the row as it was when
    // it opened, so the cells it uncovers are written again then.
    void ShowStatusRow(const std::string& text, std::uint8_t attr);
    const std::string& StatusRow() const { return status_text_; }
    platform::Console& Screen() { return console_; }

    bool MonoColors = false;
    bool NoGrowEffect = false;
    std::uint8_t DesktopAttr = 0x17;
    std::uint16_t VideoBase = 0xB800;  // segment of the screen memory in use

private:
    void SaveUnder(const FrameWindow& w);
    void DrawFrameStep(int l, int t, int r, int b, bool full_rows, const FrameWindow& w);
    void PutRun(int col, int row, std::uint8_t first, std::uint8_t middle, std::uint8_t last,
                int count);
    void PutText(int col, int row, const std::string& text);
    void EnterInterior(const FrameWindow& w);
    bool CoveredByWindow(int col, int row) const;   // 0-based
    void PutStatusCells(int from_col, int to_col);  // 0-based, inclusive

    platform::Console& console_;
    std::vector<SavedScreen> window_stack_;  // newest last
    std::string status_text_;                // empty: the row is the desktop's
    std::uint8_t status_attr_ = 0x07;
};

// count copies of ch, count 0..255.
std::string RepeatChar(std::uint8_t count, std::uint8_t ch);

}  // namespace etacs::ui
