#include "sim/Garble.h"

#include <gtest/gtest.h>

namespace etacs::sim {
namespace {

constexpr std::uint32_t kSpeeds[] = {600, 1200, 2400, 4800, 9600};

TEST(PhonesimGarble, EqualSpeedsLeaveEveryByteAlone) {
    for (std::uint32_t baud : kSpeeds) {
        for (int b = 0; b < 256; ++b) {
            const platform::LineChar c = Garble(static_cast<std::uint8_t>(b), baud, baud);
            EXPECT_EQ(c.byte, b);
            EXPECT_FALSE(c.framing_error);
        }
    }
}

// Worked out bit by bit: receiver sample j (middle of its bit j) falls in
// sender bit (2j + 1) * sender / (2 * receiver); bit 0 is the start bit,
// 1..8 the data, 9 the stop bit, beyond it the idle line.
TEST(PhonesimGarble, OtherSpeedsSampleTheSendersFrame) {
    struct Case {
        std::uint8_t byte;
        std::uint32_t sender;
        std::uint32_t receiver;
        std::uint8_t heard;
        bool framing_error;
    } cases[] = {
        // Twice as fast a sender: data bits 2, 4, 6, then stop and idle.
        {0x00, 1200, 600, 0xF8, false},
        {0x55, 1200, 600, 0xFF, false},  // bits 2, 4, 6 of 0x55 are 1
        {0xAA, 1200, 600, 0xF8, false},
        // Half as fast: each sender bit is sampled twice, from the start bit on.
        {0xFF, 600, 1200, 0xFE, false},
        {0x00, 600, 1200, 0x00, true},
        {0x0F, 600, 1200, 0xFE, false},
        // Much slower: everything falls into the start bit.
        {0xDF, 600, 9600, 0x00, true},
        // Much faster: the whole frame is over before the first data sample.
        {0x00, 9600, 600, 0xFF, false},
    };
    for (const Case& c : cases) {
        const platform::LineChar got = Garble(c.byte, c.sender, c.receiver);
        EXPECT_EQ(got.byte, c.heard) << int(c.byte) << " " << c.sender << ">" << c.receiver;
        EXPECT_EQ(got.framing_error, c.framing_error)
            << int(c.byte) << " " << c.sender << ">" << c.receiver;
    }
}

TEST(PhonesimGarble, NoSpeedIsNoGarbling) {
    EXPECT_EQ(Garble(0x5A, 0, 600).byte, 0x5A);
    EXPECT_EQ(Garble(0x5A, 600, 0).byte, 0x5A);
}

}  // namespace
}  // namespace etacs::sim
