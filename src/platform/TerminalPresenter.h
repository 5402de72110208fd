#pragma once
// Shows the console on the host terminal through ncursesw and brings the
// terminal's bytes to the input decoder. The terminal is put back by
// Shutdown on the normal way out and by a prepared restore on a crash.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Palette.h"
#include "platform/Presenter.h"
#include "platform/ScreenWriter.h"
#include "platform/TerminalRestore.h"

struct screen;  // curses' SCREEN; curses.h stays out of this header for its macros

namespace etacs::platform {

class TerminalPresenter final : public Presenter {
public:
    // Takes the terminal on standard input and output.
    // Throws std::runtime_error when curses cannot use it.
    TerminalPresenter();
    ~TerminalPresenter() override;
    TerminalPresenter(const TerminalPresenter&) = delete;
    TerminalPresenter& operator=(const TerminalPresenter&) = delete;

    void Show(const Console& console) override;
    void Bell() override;
    bool HasColour() const override { return colours_ != 0; }
    bool HasMouse() const override { return has_mouse_; }
    void GiveUpMouse() override;
    void SetInputSink(InputSink* sink) override { sink_ = sink; }
    void ShowPointer(PointerCell pointer) override;
    void Suspend() override;
    void Resume() override;
    void Shutdown() override;

    void AddPollFds(std::vector<pollfd>& fds) override;
    bool Service(std::int64_t now_us) override;

private:
    struct CursorState {
        bool visible = true;
        CursorShape shape{};
        int col = 0;
        int row = 0;
    };

    void SetUpColours();
    void ChooseBlanks();
    void InputModes(bool on);
    bool ReadInput(std::int64_t now_us);
    void TakeSize();
    void Present();
    void PresentCells();
    ScreenCell Look(int index) const;
    void DrawCell(int index);
    void BlackenBeyond();
    void DrawNotice();
    void PlaceCursor();
    void Flush();

    int in_fd_;
    TerminalRestore restore_;
    ::screen* screen_ = nullptr;
    bool active_ = false;
    bool suspended_ = false;
    InputSink* sink_ = nullptr;
    int colours_ = 0;
    bool has_mouse_ = false;
    PointerCell pointer_{};

    // What the console last asked for.
    std::array<Cell, kColumns * kRows> cells_{};
    // The screen is written by the writer where the terminal's strings
    // allow, else by curses; what each left on it.
    std::unique_ptr<ScreenWriter> writer_;
    std::array<ScreenCell, kColumns * kRows> shown_{};
    std::array<Cell, kColumns * kRows> drawn_{};
    // What a cell shows after curses' clear, and the pair that is black on
    // black (-1 none, 0 where pair 0 is).
    ScreenCell cleared_{};
    short black_pair_ = -1;
    CursorState cursor_{};
    bool have_version_ = false;
    std::uint64_t version_ = 0;
    bool full_repaint_ = true;

    int rows_ = 0;
    int cols_ = 0;
    bool fits_ = false;
    int cursor_level_ = -1;  // as last given to curs_set; -1 unknown
    bool utf8_ = true;       // the locale's: glyphs as themselves, else ASCII
};

}  // namespace etacs::platform
