#include "platform/TerminalPresenter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp437.h"
#include "platform/Mouse.h"
#include "platform/TerminalCapabilities.h"
#include "platform/TextWrap.h"

// curses last: its macros (OK, ERR, clear, move, ...) must not reach the
// headers above.
#include <ncursesw/curses.h>

namespace etacs::platform {

namespace {

static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
                  COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7,
              "Palette numbers colours as curses does");

constexpr std::uint8_t kNoticeAttr = 0x07;

// Pre: the curses output so far has been flushed, so the bytes keep their order.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

attr_t CursesAttributes(const TerminalColour& look) {
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.underline) attrs |= A_UNDERLINE;
    // The terminal blinks the cell itself. Blanking the glyphs on a timer
    // here would leave the text off the screen half of the time, and a
    // screen looked at (or captured) once a second could show an error box
    // without its message for as long as it stays open.
    if (look.blink) attrs |= A_BLINK;
    return attrs;
}

}  // namespace

TerminalPresenter::TerminalPresenter() : in_fd_(STDIN_FILENO), restore_(STDOUT_FILENO) {
    utf8_ = ChooseLocale();
    const std::string term = TermName();
    if (term.empty()) throw std::runtime_error("cannot use this terminal: TERM is not set");
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr)
        throw std::runtime_error("cannot use the terminal TERM=" + term +
                                 ": the system does not know it");
    set_term(screen_);
    // A screen of windows needs a cursor that can be placed anywhere.
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        throw std::runtime_error("cannot use the terminal TERM=" + term +
                                 ": it cannot move the cursor");
    }
    active_ = true;
    // The program decodes every key itself: Ctrl+C is a key, Esc sequences
    // come as bytes, and Enter is CR as on the PC.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    nodelay(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    SetUpColours();
    has_mouse_ = TerminalReportsMouse();
    writer_ = MakeScreenWriter(utf8_, colours_);
    ChooseBlanks();
    restore_.Arm(tigetstr("rmcup"), tigetstr("rmkx"));
    TakeSize();
    InputModes(true);
}

TerminalPresenter::~TerminalPresenter() {
    Shutdown();
    if (screen_ != nullptr) delscreen(screen_);
}

void TerminalPresenter::SetUpColours() {
    if (!has_colors() || start_color() != OK) return;
    colours_ = UsableColours(true, COLORS, COLOR_PAIRS);
    if (colours_ == 0) return;
    const int colours = colours_ >= 16 ? 16 : 8;
    for (short bg = 0; bg < 8; ++bg) {
        for (short fg = 0; fg < colours; ++fg) {
            const short pair = PairNumber(fg, bg, colours_);
            if (pair != 0) init_pair(pair, fg, bg);
        }
    }
}

// Pair 0 cannot be initialised: assume_default_colors gives it its
// meaning. Where curses draws it is black on black, as PairNumber(black,
// black) needs, and blanks beyond the 80x25 screen come out black as well.
// Where the writer draws, curses only clears, and a clear to black on a
// terminal without back-colour erase (tmux, screen) is a screenful of
// spaces: there pair 0 is the terminal's own colours, cleared with one short
// string, and a pair of its own is black on black for what lies beyond.
void TerminalPresenter::ChooseBlanks() {
    cleared_ = {U' ', TerminalColour{}};
    if (colours_ == 0) return;
    const short spare = static_cast<short>(PairsNeeded(colours_));
    if (writer_ && spare < COLOR_PAIRS && assume_default_colors(-1, -1) == OK) {
        init_pair(spare, COLOR_BLACK, COLOR_BLACK);
        black_pair_ = spare;
        cleared_.look.fg = cleared_.look.bg = -1;
        return;
    }
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    black_pair_ = 0;
    cleared_.look.fg = cleared_.look.bg = COLOR_BLACK;
}

// The mouse, focus and Alt modes are the program's own: curses neither
// sets nor resets them.
void TerminalPresenter::InputModes(bool on) {
    std::fflush(stdout);
    if (on) {
        WriteAll(STDOUT_FILENO, kAltSendsEscOn);
        if (has_mouse_) WriteAll(STDOUT_FILENO, kMouseModesOn);
    } else {
        WriteAll(STDOUT_FILENO, kMouseModesOff);
        WriteAll(STDOUT_FILENO, kAltSendsEscOff);
    }
}

void TerminalPresenter::GiveUpMouse() {
    if (!has_mouse_) return;
    if (active_ && !suspended_) {
        std::fflush(stdout);
        WriteAll(STDOUT_FILENO, kMouseModesOff);
    }
    // Resume turns on only what is still wanted.
    has_mouse_ = false;
}

void TerminalPresenter::Shutdown() {
    if (!active_) return;
    active_ = false;
    if (!suspended_) {
        // Leave a blank screen, as DOS programs did: a terminal without an
        // alternate screen would otherwise keep the program's last screen
        // under the shell prompt.
        werase(stdscr);
        // What the writer drew curses never knew of.
        if (writer_) clearok(curscr, TRUE);
        Flush();
        InputModes(false);
        endwin();
    }
    suspended_ = false;
    restore_.Disarm();
}

void TerminalPresenter::Suspend() {
    if (!active_ || suspended_) return;
    // endwin puts the modes back, shows the cursor and leaves the
    // alternate screen; the next doupdate takes the terminal again. The
    // shell must not get mouse reports meanwhile.
    InputModes(false);
    endwin();
    suspended_ = true;
}

void TerminalPresenter::Resume() {
    if (!active_ || !suspended_) return;
    suspended_ = false;
    cursor_level_ = -1;
    // The terminal may have been resized while it was given away; a full
    // repaint in any case, since others have written to it. Its clear
    // takes the terminal modes and the alternate screen again.
    TakeSize();
    InputModes(true);
}

void TerminalPresenter::Bell() {
    if (active_ && !suspended_) beep();
}

// While the sink has no room the terminal's bytes wait in its own queue;
// polling for them would only wake the program to leave them there.
void TerminalPresenter::AddPollFds(std::vector<pollfd>& fds) {
    if (active_ && !suspended_ && (!fits_ || sink_ == nullptr || sink_->WantsBytes()))
        fds.push_back({in_fd_, POLLIN, 0});
}

bool TerminalPresenter::Service(std::int64_t now_us) {
    if (!active_ || suspended_) return false;
    return ReadInput(now_us);
}

// A byte at a time, each fed before the next is read, so that a paste is
// typed at the speed the program takes keys and none is dropped.
bool TerminalPresenter::ReadInput(std::int64_t now_us) {
    bool fed = false;
    for (;;) {
        // Behind the size notice the technician cannot see what a key
        // would do: those bytes are read and dropped.
        if (fits_ && sink_ != nullptr && !sink_->WantsBytes()) break;
        const int c = wgetch(stdscr);
        if (c == ERR) break;
        if (c == KEY_RESIZE) {
            TakeSize();
            continue;
        }
        if (c < 0 || c > 0xFF || !fits_ || sink_ == nullptr) continue;
        const std::uint8_t byte = static_cast<std::uint8_t>(c);
        sink_->Feed(std::span(&byte, 1), now_us);
        fed = true;
    }
    if (getmaxy(stdscr) != rows_ || getmaxx(stdscr) != cols_) TakeSize();
    return fed;
}

void TerminalPresenter::TakeSize() {
    rows_ = getmaxy(stdscr);
    cols_ = getmaxx(stdscr);
    fits_ = rows_ >= kRows && cols_ >= kColumns;
    if (writer_) writer_->SetTerminalSize(rows_, cols_);
    full_repaint_ = true;
    clearok(curscr, TRUE);
    Present();
}

void TerminalPresenter::Show(const Console& console) {
    if (!active_ || suspended_) return;
    if (have_version_ && console.Version() == version_ && !full_repaint_) return;
    have_version_ = true;
    version_ = console.Version();
    cells_ = console.Cells();
    cursor_ = {console.CursorVisible(), console.GetCursorShape(), console.CursorColumn(),
               console.CursorRow()};
    Present();
}

void TerminalPresenter::Present() {
    if (writer_ && fits_) {
        PresentCells();
        return;
    }
    if (!fits_) {
        if (full_repaint_) DrawNotice();
        full_repaint_ = false;
    } else {
        if (full_repaint_) werase(stdscr);
        // Before the console's first screen there is nothing to draw but
        // the clear.
        if (have_version_) {
            for (int i = 0; i < kColumns * kRows; ++i) {
                if (full_repaint_ || cells_[i] != drawn_[i]) DrawCell(i);
            }
            drawn_ = cells_;
            full_repaint_ = false;
        }
    }
    PlaceCursor();
    Flush();
}

void TerminalPresenter::PresentCells() {
    if (full_repaint_) {
        // One clear, by curses, which so also takes its modes (and after a
        // stop the alternate screen) again; then the writer writes each
        // cell once, and not before the console's first screen.
        werase(stdscr);
        BlackenBeyond();
        clearok(curscr, TRUE);
        Flush();
        shown_.fill(cleared_);
        writer_->Forget();
        full_repaint_ = false;
    }
    if (!have_version_) return;
    std::array<ScreenCell, kColumns * kRows> wanted;
    for (int i = 0; i < kColumns * kRows; ++i) wanted[static_cast<std::size_t>(i)] = Look(i);
    std::string out;
    writer_->Write(shown_, wanted, out);
    shown_ = wanted;
    if (CursorLookFor(cursor_.visible, cursor_.shape) != CursorLook::Hidden)
        writer_->MoveTo(std::clamp(cursor_.row, 0, kRows - 1),
                        std::clamp(cursor_.col, 0, kColumns - 1), out);
    WriteAll(STDOUT_FILENO, out);
    // Shown or hidden once it stands where it belongs.
    PlaceCursor();
}

void TerminalPresenter::ShowPointer(PointerCell pointer) {
    pointer.visible = pointer.visible && pointer.column >= 0 && pointer.column < kColumns &&
                      pointer.row >= 0 && pointer.row < kRows;
    if (pointer == pointer_) return;
    const PointerCell old = pointer_;
    pointer_ = pointer;
    if (!active_ || suspended_ || !fits_) return;
    if (writer_) {
        PresentCells();
        return;
    }
    if (old.visible) DrawCell(old.row * kColumns + old.column);
    if (pointer_.visible) DrawCell(pointer_.row * kColumns + pointer_.column);
    PlaceCursor();
    Flush();
}

ScreenCell TerminalPresenter::Look(int index) const {
    const Cell cell = cells_[static_cast<std::size_t>(index)];
    // The text-mode pointer of the DOS drivers: the cell under it inverted.
    const bool pointer = pointer_.visible && index == pointer_.row * kColumns + pointer_.column;
    const TerminalColour look =
        MapAttribute(pointer ? PointerAttribute(cell.attr) : cell.attr, colours_);
    return {look.hidden ? U' ' : Cp437ToUnicode(cell.ch), look};
}

void TerminalPresenter::DrawCell(int index) {
    const Cell cell = cells_[static_cast<std::size_t>(index)];
    const ScreenCell drawn = Look(index);
    const TerminalColour& look = drawn.look;
    const short pair = PairNumber(look.fg, look.bg, colours_);
    // The n-forms neither move the cursor nor wrap, so the bottom-right
    // cell is drawn like any other.
    if (!utf8_) {
        const NarrowGlyph narrow = Cp437ToNarrow(look.hidden ? std::uint8_t{' '} : cell.ch);
        const chtype ch = narrow.line_drawing
                              ? NCURSES_ACS(narrow.ch)
                              : static_cast<chtype>(static_cast<unsigned char>(narrow.ch));
        const chtype glyph = ch | CursesAttributes(look) | COLOR_PAIR(pair);
        mvwaddchnstr(stdscr, index / kColumns, index % kColumns, &glyph, 1);
        return;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(drawn.glyph), L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, CursesAttributes(look), pair, nullptr);
    mvwadd_wchnstr(stdscr, index / kColumns, index % kColumns, &glyph, 1);
}

void TerminalPresenter::BlackenBeyond() {
    if (black_pair_ <= 0) return;
    const chtype blank = ' ' | COLOR_PAIR(black_pair_);
    for (int row = 0; row < rows_; ++row) {
        const int from = row < kRows ? kColumns : 0;
        if (from < cols_) mvwhline(stdscr, row, from, blank, cols_ - from);
    }
}

void TerminalPresenter::DrawNotice() {
    char text[160];
    std::snprintf(text, sizeof text,
                  "etacs-service needs a terminal of %dx%d characters; this one is %dx%d.",
                  kColumns, kRows, cols_, rows_);
    const TerminalColour look = MapAttribute(kNoticeAttr, colours_);
    // On black, as the screen it stands for.
    if (black_pair_ > 0) wbkgdset(stdscr, ' ' | COLOR_PAIR(black_pair_));
    werase(stdscr);
    wbkgdset(stdscr, ' ');
    wattr_set(stdscr, CursesAttributes(look), PairNumber(look.fg, look.bg, colours_), nullptr);
    const std::vector<std::string> lines = WrapWords(text, cols_);
    for (int row = 0; row < rows_ && row < static_cast<int>(lines.size()); ++row)
        mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), cols_);
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void TerminalPresenter::PlaceCursor() {
    const CursorLook look =
        fits_ ? CursorLookFor(cursor_.visible, cursor_.shape) : CursorLook::Hidden;
    int level = look == CursorLook::Hidden ? 0 : look == CursorLook::Block ? 2 : 1;
    if (level != cursor_level_) {
        // Not every terminal has a block cursor; a normal one is next best.
        if (curs_set(level) == ERR && level == 2) curs_set(level = 1);
        cursor_level_ = level;
    }
    // The writer places the cursor itself; a move in curses' window would
    // make its next read of a key redraw the screen.
    if (fits_ && !writer_)
        wmove(stdscr, std::clamp(cursor_.row, 0, kRows - 1),
              std::clamp(cursor_.col, 0, kColumns - 1));
}

void TerminalPresenter::Flush() {
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace etacs::platform
