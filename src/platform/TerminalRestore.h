#pragma once
// Puts the terminal back from a fatal-signal handler, where curses cannot be
// used: a prepared byte string and the terminal modes saved at start, both
// written with async-signal-safe calls only.

#include <termios.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace etacs::platform {

// The input modes the terminal presenter sets: button and drag reports
// (1002) in the SGR form (1006), which has no column limit and survives
// UTF-8; focus events (1004), since a release outside the window is never
// reported. Only on a terminal that reports a mouse.
inline constexpr std::string_view kMouseModesOn = "\033[?1002h\033[?1006h\033[?1004h";
// Every mouse mode off, also those another program may have left on, and
// focus events off.
inline constexpr std::string_view kMouseModesOff =
    "\033[?1000l\033[?1002l\033[?1003l\033[?1006l\033[?1004l";
// Alt as an Esc prefix (1036) on every terminal, since 8-bit meta bytes
// would read as UTF-8. Off is the usual default; the mode a terminal had
// before cannot be asked for.
inline constexpr std::string_view kAltSendsEscOn = "\033[?1036h";
inline constexpr std::string_view kAltSendsEscOff = "\033[?1036l";
// Cursor and keypad keys in their normal forms, as curses leaves them.
inline constexpr std::string_view kKeypadLocal = "\033[?1l\033>";

class TerminalRestore {
public:
    // Saves the modes of the terminal on fd now, before anyone changes them.
    explicit TerminalRestore(int fd);
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;

    // Prepares the string and registers the restore for fatal signals.
    // leave_alternate_screen and keypad_local are the terminal's own
    // sequences, or null for the xterm ones.
    void Arm(const char* leave_alternate_screen, const char* keypad_local = nullptr);
    // The normal way out has restored the terminal; a later crash must not.
    void Disarm();

    std::string_view Text() const { return {text_.data(), length_}; }

private:
    static void Run(void* self);
    void Append(std::string_view part);

    int fd_;
    bool have_modes_ = false;
    termios modes_{};
    std::array<char, 256> text_{};
    std::size_t length_ = 0;
    int slot_ = -1;
};

}  // namespace etacs::platform
