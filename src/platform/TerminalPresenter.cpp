#include "platform/TerminalPresenter.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Cp437.h"
#include "platform/Mouse.h"

// curses last: its macros (OK, ERR, clear, move, ...) must not reach the
// headers above.
#include <ncursesw/curses.h>

namespace etacs::platform {

namespace {

static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
                  COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7,
              "Palette numbers colours as curses does");

constexpr std::uint8_t kNoticeAttr = 0x07;

// The user's locale says what the terminal shows: under UTF-8 every CP437
// glyph as itself; under any other the terminal's own line drawing and
// plain ASCII, since bytes of another character set would come out as
// garbage. True for UTF-8.
bool ChooseLocale() {
    std::setlocale(LC_ALL, "");
    // Numbers the program prints must not change with the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string TermName() {
    const char* term = std::getenv("TERM");
    return term == nullptr || *term == '\0' ? std::string() : std::string(term);
}

// The Linux console reports no mouse to programs that ask as xterm does,
// and a dumb terminal none at all. Elsewhere a terminal that has no mouse
// simply never reports one.
bool TerminalReportsMouse() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return false;
    return std::strcmp(term, "dumb") != 0 && std::strncmp(term, "linux", 5) != 0;
}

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

// Inside tmux or screen, which set these for the programs in their windows.
bool InMultiplexer() {
    const std::string term = TermName();
    return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
           term.starts_with("screen") || term.starts_with("tmux");
}

// A terminfo string that can be written as it is: there, and without a
// padding request, which only curses' output routine understands.
const char* PlainString(const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return nullptr;
    return std::strstr(s, "$<") == nullptr ? s : nullptr;
}

// The writer of the screen on a UTF-8 terminal whose strings allow it;
// elsewhere curses draws, since it knows the line drawing of terminals
// without Unicode.
std::unique_ptr<ScreenWriter> MakeScreenWriter(bool utf8, int colours) {
    const char* cup = PlainString("cup");
    const char* normal = PlainString("sgr0");
    const char* setaf = PlainString("setaf");
    const char* setab = PlainString("setab");
    if (!utf8 || cup == nullptr || normal == nullptr) return nullptr;
    if (colours != 0 && (setaf == nullptr || setab == nullptr)) return nullptr;
    const auto text = [](const char* name) {
        const char* s = PlainString(name);
        return s == nullptr ? std::string() : std::string(s);
    };
    const auto with = [](const char* cap) {
        return
            [cap](int n) { return cap == nullptr ? std::string() : std::string(tiparm(cap, n)); };
    };
    TerminalStrings s;
    s.move = [cup](int row, int col) { return std::string(tiparm(cup, row, col)); };
    s.column = with(PlainString("hpa"));
    s.right = with(PlainString("cuf"));
    s.foreground = with(setaf);
    s.background = with(setab);
    s.colours = colours != 0;
    s.normal = normal;
    s.bold = text("bold");
    s.blink = text("blink");
    s.reverse = text("rev");
    s.underline = text("smul");
    // terminfo promises the repeat for a single byte. Terminals repeat a
    // character of several bytes as well (the glyph, then CSI n b), except
    // the multiplexers, which drop it whatever TERM their window was given.
    if (const char* rep = PlainString("rep"))
        s.repeat = std::string_view(tiparm(rep, 'x', 3)) == "x\033[2b" && !InMultiplexer();
    s.auto_margins = tigetflag("am") == 1;
    s.newline_glitch = tigetflag("xenl") == 1;
    s.margins_off = text("rmam");
    s.margins_on = text("smam");
    s.insert_blank = text("ich1");
    return std::make_unique<ScreenWriter>(std::move(s));
}

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    const auto room = static_cast<std::size_t>(width);
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        // Only a word that no line could hold is cut.
        while (line.size() + word.size() > room) {
            const std::size_t part = room - line.size();
            line.append(word.substr(0, part));
            word.remove_prefix(part);
            lines.push_back(std::move(line));
            line.clear();
        }
        line.append(word);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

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
    // Pair 0 cannot be initialised; making the default black on black
    // gives it the meaning PairNumber(black, black) needs, and blanks
    // beyond the 80x25 screen come out black as well.
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    const int colours = colours_ >= 16 ? 16 : 8;
    for (short bg = 0; bg < 8; ++bg) {
        for (short fg = 0; fg < colours; ++fg) {
            const short pair = PairNumber(fg, bg, colours_);
            if (pair != 0) init_pair(pair, fg, bg);
        }
    }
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
    // Takes the terminal modes and the alternate screen again.
    doupdate();
    InputModes(true);
    // The terminal may have been resized while it was given away; a full
    // repaint in any case, since others have written to it.
    TakeSize();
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
    } else {
        if (full_repaint_) werase(stdscr);
        for (int i = 0; i < kColumns * kRows; ++i) {
            if (full_repaint_ || cells_[i] != drawn_[i]) DrawCell(i);
        }
        drawn_ = cells_;
    }
    full_repaint_ = false;
    PlaceCursor();
    Flush();
}

void TerminalPresenter::PresentCells() {
    if (full_repaint_) {
        // curses clears the screen (and so takes its modes again after a
        // stop); then every cell is written, whatever was there.
        werase(stdscr);
        clearok(curscr, TRUE);
        Flush();
        shown_.fill(kUnknownCell);
        writer_->Forget();
        full_repaint_ = false;
    }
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
        const chtype ch = narrow.line_drawing ? NCURSES_ACS(narrow.ch)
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

void TerminalPresenter::DrawNotice() {
    char text[160];
    std::snprintf(text, sizeof text,
                  "etacs-service needs a terminal of %dx%d characters; this one is %dx%d.",
                  kColumns, kRows, cols_, rows_);
    const TerminalColour look = MapAttribute(kNoticeAttr, colours_);
    werase(stdscr);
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
