#include "sim/Garble.h"

namespace etacs::sim {

namespace {

constexpr int kDataBits = 8;
constexpr int kStopBit = kDataBits + 1;

// The line level during the sender's bit `index` of the frame.
constexpr bool SenderLevel(std::uint8_t byte, std::uint64_t index) {
    if (index == 0) return false;
    if (index <= kDataBits) return (byte >> (index - 1)) & 1;
    return true;  // the stop bit and the idle line after it
}

}  // namespace

platform::LineChar Garble(std::uint8_t byte, std::uint32_t sender_baud,
                          std::uint32_t receiver_baud) {
    platform::LineChar c;
    if (sender_baud == receiver_baud || sender_baud == 0 || receiver_baud == 0) {
        c.byte = byte;
        return c;
    }
    // Sample j lies at (j + 1/2) receiver bit times; in sender bits that is
    // (2j + 1) * sender / (2 * receiver), exact in integers.
    const auto sample = [&](int j) {
        const std::uint64_t index = (2 * static_cast<std::uint64_t>(j) + 1) * sender_baud /
                                    (2 * static_cast<std::uint64_t>(receiver_baud));
        return SenderLevel(byte, index);
    };
    std::uint8_t heard = 0;
    for (int bit = 0; bit < kDataBits; ++bit) {
        if (sample(bit + 1)) heard |= static_cast<std::uint8_t>(1u << bit);
    }
    c.byte = heard;
    c.framing_error = !sample(kStopBit);
    return c;
}

}  // namespace etacs::sim
