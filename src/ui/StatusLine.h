#pragma once
// The status line on the desktop's last row: the port and the device behind
// it, the link's speed while it is raised for a transfer, test mode, the
// last data file saved or loaded and whether the data hold changes since,
// and the last operation's result with its time of day.

#include <cstdint>
#include <string>

namespace etacs::ui {

struct StatusFacts {
    int Port = 0;             // 1 or 2 while COM1 or COM2 is open; 0: no port
    std::string Device;       // the line behind it: a path, "sim"; may be empty
    std::uint32_t Speed = 0;  // 0: at rest, not shown
    bool TestMode = false;
    std::string File;  // empty: none saved or loaded yet
    bool Unsaved = false;
    std::string Result;  // "14:02:11 read"; empty: no operation has ended yet
};

// The row, 80 characters of CP437: "port device speed /T", the file and the
// mark, and the result at the right edge, one blank at each end. What does
// not fit gives way in this order: the device path (its end is kept), the
// file name (its end is kept, down to the length of a DOS name), the end of
// the result.
std::string StatusText(const StatusFacts& facts);

// "HH:MM:SS" of a clock time counted from a midnight (the Clock's NowUs).
std::string TimeOfDay(std::int64_t now_us);

// An error message in the few words the status line has room for: "No
// response", "Unable to open LOAD file".
std::string ShortErrorText(std::uint16_t number);

}  // namespace etacs::ui
