#pragma once
// Reads a serial line trace (platform/TraceFormat.h) back: every event with
// its time and the line it stands on. A trace comes from outside (a
// technician mails it in, someone edits it), so anything that is not an
// event of the format is refused with the line it stands on, never guessed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SerialLine.h"

namespace etacs::platform {

enum class TraceEventKind : std::uint8_t {
    FromPc,
    FromPhone,
    Speed,
    Open,
    Close,
    Outputs,
    Inputs,
    Break,
    Note,
};

struct TraceEvent {
    std::int64_t at_us = 0;  // since the trace's start
    TraceEventKind kind = TraceEventKind::Note;
    LineChar c;             // FromPc, FromPhone
    LineSettings settings;  // Speed
    std::size_t line = 0;   // 1 for the file's first
};

struct ParsedTrace {
    std::vector<TraceEvent> events;
    std::string error;  // "line N: what is wrong"; empty when the trace is good
};

// Comment lines (#) and empty lines are skipped; the times never go back.
ParsedTrace ParseTrace(std::string_view text);

// The file at path parsed; error also says when it cannot be read or is
// larger than a trace can sensibly be (kMaxTraceBytes).
inline constexpr std::size_t kMaxTraceBytes = 256u << 20;
ParsedTrace ReadTraceFile(const std::string& path);

}  // namespace etacs::platform
