#pragma once
// What a receiver makes of a character sent at another speed.

#include <cstdint>

#include "platform/SerialLine.h"

namespace etacs::sim {

// The sender's 8N1 frame (start bit 0, data bits LSB first, stop bit 1, the
// idle line 1 after it) sampled by a receiver at its own speed: timed from
// the falling edge of the start bit, one sample in the middle of each of its
// bit times. A stop-bit sample of 0 is a framing error. Equal speeds (or a
// speed of 0, which no line has) give the byte unchanged.
platform::LineChar Garble(std::uint8_t byte, std::uint32_t sender_baud,
                          std::uint32_t receiver_baud);

}  // namespace etacs::sim
