#pragma once
// The serial line trace: one event a line, "<ms since the start, three
// decimals> <what> <value>", after a first comment line naming the format,
// its start and who wrote it. etacs-service's --trace and etacs-phonesim's
// --log write it; etacs-phonesim --replay and the tests read it. Both sides
// see the line from the PC's end: "pc>" is what the PC sent, "<ph" what it
// received.

#include <cstdint>
#include <string_view>

namespace etacs::platform::trace {

// The first line begins with this; the number counts changes of the format.
inline constexpr std::string_view kHeader = "# etacs trace 1";

inline constexpr std::string_view kFromPc = "pc>";     // XX
inline constexpr std::string_view kFromPhone = "<ph";  // XX, then framing, parity or break
inline constexpr std::string_view kSpeed = "speed";    // BAUD, then e.g. 7E1 unless 8N1
inline constexpr std::string_view kOpen = "open";      // the device
inline constexpr std::string_view kClose = "close";
inline constexpr std::string_view kModem = "modem";       // dtr=1 rts=1: the PC's outputs
inline constexpr std::string_view kModemIn = "modem-in";  // cts=1 dsr=1 dcd=1 ri=0
inline constexpr std::string_view kBreak = "break";       // its length in ms, from the PC
inline constexpr std::string_view kNote = "note";         // text for whoever reads it

// A line longer than this is not one the writers make.
inline constexpr std::size_t kMaxLine = 1024;

}  // namespace etacs::platform::trace
