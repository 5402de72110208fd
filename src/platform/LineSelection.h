#pragma once
// Which line sits behind COM1 and COM2. ETACS_COM1 / ETACS_COM2 hold a
// device path, "sim" or "none"; unset, the PC's own ports /dev/ttyS0 and
// /dev/ttyS1, as the program found them on DOS. (The program refuses an
// empty variable before it gets here; an empty value counts as unset.)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SerialLine.h"

namespace etacs::platform {

enum class LineKind : std::uint8_t { None, Host, Sim };

struct LineChoice {
    LineKind kind = LineKind::None;
    std::string path;  // Host only
    friend bool operator==(const LineChoice&, const LineChoice&) = default;
};

// Builds the simulated telephone's end of the cable; it lives above the
// platform, so whoever has one passes it in.
using SimLineMaker = std::function<std::unique_ptr<SerialLine>()>;

// Pre: com is 1 or 2. "ETACS_COM1" or "ETACS_COM2".
const char* LineEnvironmentName(int com);

// Pre: com is 1 or 2. env_value is the variable's value, or null when unset.
// "sim" and "none" are taken in any case; every other value is a path.
LineChoice ChooseLine(int com, const char* env_value);

// The line for COMcom; nothing is opened yet. "sim" without a maker (or a
// maker that gives nothing) is a line that never opens and says why.
std::unique_ptr<SerialLine> MakeLine(int com, const char* env_value, const SimLineMaker& sim);

}  // namespace etacs::platform
