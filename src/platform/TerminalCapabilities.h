#pragma once
// What the host terminal can do, from the environment, the user's locale
// and the terminal's terminfo entry: which glyphs it shows, whether it
// reports a mouse, and the strings the presenter's own writer may use.

#include <memory>
#include <string>

#include "platform/ScreenWriter.h"

namespace etacs::platform {

// Sets the program's locale from the user's (numbers stay in the C form).
// True when the terminal shows UTF-8: every CP437 glyph as itself;
// otherwise its own line drawing and plain ASCII.
bool ChooseLocale();

// TERM, or empty when it is not set.
std::string TermName();

// False where asking for mouse reports as xterm does gets none (the Linux
// console, a dumb terminal, no TERM).
bool TerminalReportsMouse();

// The writer of the screen on a UTF-8 terminal whose strings allow it;
// null where curses must draw, since it knows the line drawing of
// terminals without Unicode. colours: as UsableColours gives them.
// Pre: curses has set up the terminal, so its terminfo entry is loaded.
std::unique_ptr<ScreenWriter> MakeScreenWriter(bool utf8, int colours);

}  // namespace etacs::platform
