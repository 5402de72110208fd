#include "platform/TerminalCapabilities.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

// curses last: its macros (OK, ERR, clear, move, ...) must not reach the
// headers above.
#include <ncursesw/curses.h>

namespace etacs::platform {

namespace {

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

// Whether the terminal device passes a string through as it is: a newline
// or carriage return among its bytes may be turned into another (onlcr)
// on the way, and then no longer moves the cursor as terminfo says.
bool PassedUnchanged(const char* s) {
    termios modes{};
    if (s == nullptr || tcgetattr(STDOUT_FILENO, &modes) != 0) return false;
    if ((modes.c_oflag & OPOST) == 0) return true;
    const std::string_view bytes(s);
    if (bytes.find('\n') != std::string_view::npos && (modes.c_oflag & (ONLCR | ONLRET)) != 0)
        return false;
    return bytes.find('\r') == std::string_view::npos || (modes.c_oflag & (OCRNL | ONOCR)) == 0;
}

// The line-drawing glyphs that multiplexers and terminals show as the very
// glyph the screen has, by the names terminfo's acsc gives them. The
// double lines and the solid shades have none; the light shade is the
// checkerboard.
constexpr LineDrawingGlyph kLineDrawingNames[] = {
    {U'┌', 'l'}, {U'┐', 'k'}, {U'└', 'm'}, {U'┘', 'j'}, {U'├', 't'}, {U'┤', 'u'}, {U'┴', 'v'},
    {U'┬', 'w'}, {U'─', 'q'}, {U'│', 'x'}, {U'┼', 'n'}, {U'▒', 'a'}, {U'°', 'f'}, {U'±', 'g'},
    {U'·', '~'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}};

// acsc pairs a name with the byte that shows it in the terminal's set.
std::vector<LineDrawingGlyph> LineDrawing(const char* acsc) {
    std::vector<LineDrawingGlyph> glyphs;
    if (acsc == nullptr) return glyphs;
    const std::string_view pairs(acsc);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        for (const LineDrawingGlyph& name : kLineDrawingNames)
            if (name.byte == pairs[i]) glyphs.push_back({name.glyph, pairs[i + 1]});
    }
    return glyphs;
}

// Some terminals ignore the switch to their line-drawing set in UTF-8 (the
// Linux console, GNU screen in some of its modes); this is the rule curses
// applies, with the same ways to tell it otherwise: NCURSES_NO_UTF8_ACS and
// the U8 capability. tmux shows the set in UTF-8 too, though the screen
// entries it runs its windows under say U8 for GNU screen's sake.
bool LineDrawingIgnored() {
    if (const char* say = std::getenv("NCURSES_NO_UTF8_ACS")) return std::atoi(say) != 0;
    if (std::getenv("TMUX") != nullptr && std::getenv("STY") == nullptr) return false;
    if (const int u8 = tigetnum("U8"); u8 >= 0) return u8 != 0;
    const std::string term = TermName();
    if (term.find("linux") != std::string::npos) return true;
    const char* termcap = std::getenv("TERMCAP");
    return term.find("screen") != std::string::npos && termcap != nullptr &&
           std::strstr(termcap, "screen") != nullptr && std::strstr(termcap, "hhII00") != nullptr &&
           (std::strstr(termcap, "C8") != nullptr || std::strstr(termcap, "I8") != nullptr);
}

// The cursor moves, by the terminfo names of their strings.
struct CountedMove {
    TerminalStrings::Param TerminalStrings::*move;
    const char* name;
};
struct FixedMove {
    std::string TerminalStrings::*move;
    const char* name;
};
constexpr CountedMove kCountedMoves[] = {
    {&TerminalStrings::column, "hpa"}, {&TerminalStrings::row, "vpa"},
    {&TerminalStrings::right, "cuf"},  {&TerminalStrings::left, "cub"},
    {&TerminalStrings::up, "cuu"},     {&TerminalStrings::down, "cud"}};
constexpr FixedMove kFixedMoves[] = {
    {&TerminalStrings::right1, "cuf1"}, {&TerminalStrings::left1, "cub1"},
    {&TerminalStrings::up1, "cuu1"},    {&TerminalStrings::down1, "cud1"},
    {&TerminalStrings::home, "home"},   {&TerminalStrings::carriage_return, "cr"}};

void SetMoves(TerminalStrings& s) {
    for (const auto& [move, name] : kCountedMoves) {
        const char* cap = PlainString(name);
        s.*move = [cap](int n) {
            return cap == nullptr ? std::string() : std::string(tiparm(cap, n));
        };
    }
    for (const auto& [move, name] : kFixedMoves) {
        const char* str = PlainString(name);
        s.*move = str == nullptr || !PassedUnchanged(str) ? std::string() : std::string(str);
    }
}

}  // namespace

// Only a UTF-8 locale gets the glyphs themselves: bytes of another
// character set would come out as garbage.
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
        return [cap](int n) { return std::string(tiparm(cap, n)); };
    };
    TerminalStrings s;
    s.move = [cup](int row, int col) { return std::string(tiparm(cup, row, col)); };
    SetMoves(s);
    if (colours != 0) {
        s.foreground = with(setaf);
        s.background = with(setab);
    }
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
    // Without the repeat a run of line drawing costs three bytes a cell in
    // UTF-8, one in the terminal's own set.
    if (!s.repeat && !LineDrawingIgnored()) {
        s.line_drawing = LineDrawing(PlainString("acsc"));
        s.line_drawing_on = text("smacs");
        s.line_drawing_off = text("rmacs");
        s.line_drawing_enable = text("enacs");
    }
    return std::make_unique<ScreenWriter>(std::move(s));
}

}  // namespace etacs::platform
