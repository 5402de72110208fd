#pragma once
// The program's run-wide flags and tables.

#include <cstdint>

#include "ui/FileNameDefaults.h"

namespace etacs::app {

// 1 when "/T" is on the command line: the test-mode menu entries work.
// Never cleared once set during a run.
extern std::uint8_t TestMode;

// FirstNamePrompt and DefaultFileNames of the file-name prompt.
extern ui::FileNameDefaults DefaultFileNames;

// The values at program start; the start sequence begins with them, so a run
// never inherits a previous run's state (tests run many in one process).
void ResetGlobals();

}  // namespace etacs::app
