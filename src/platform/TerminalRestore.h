#pragma once
// Puts the terminal back from a fatal-signal handler, where curses cannot be
// used: a prepared byte string and the terminal modes saved at start, both
// written with async-signal-safe calls only.

#include <termios.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace etacs::platform {

class TerminalRestore {
public:
    // Saves the modes of the terminal on fd now, before anyone changes them.
    explicit TerminalRestore(int fd);
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;

    // Prepares the string and registers the restore for fatal signals.
    // leave_alternate_screen is the terminal's own sequence, or null for
    // the xterm one.
    void Arm(const char* leave_alternate_screen);
    // The normal way out has restored the terminal; a later crash must not.
    void Disarm();

    std::string_view Text() const { return {text_.data(), length_}; }

private:
    static void Run(void* self);
    void Append(std::string_view part);

    int fd_;
    bool have_modes_ = false;
    termios modes_{};
    std::array<char, 192> text_{};
    std::size_t length_ = 0;
    int slot_ = -1;
};

}  // namespace etacs::platform
