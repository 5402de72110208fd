#include "platform/TerminalCapabilities.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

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

}  // namespace etacs::platform
