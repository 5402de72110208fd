#pragma once
// Whether a tty named as a serial port is a terminal somebody works at: the
// program's own, or the controlling terminal of a session. Taking one for
// the link would set a person's terminal to 600 baud raw and write the
// telephone's bytes on their screen. A pty made for the purpose, a USB
// adapter or a built-in UART is nobody's controlling terminal.

namespace etacs::platform {

enum class TerminalUse {
    Free,
    Own,           // this program's terminal (its controlling one or its stdio)
    OtherSession,  // the controlling terminal of another session
};

// Pre: fd is an open tty, opened with O_NOCTTY. Asks only; changes nothing
// on the tty.
TerminalUse TerminalUseOf(int fd);

}  // namespace etacs::platform
