// Any bytes at all, at any speed, in any order: the telephone neither
// crashes nor writes past its memory, and an idle loop driving it never
// spins. Run under the sanitizers, this is what catches a stray index.

#include <gtest/gtest.h>

#include <random>

#include "PhoneDriver.h"
#include "sim/Codes.h"
#include "sim/Frame.h"

namespace etacs::sim::testing {
namespace {

// Pieces of exchanges, mangled now and then, so that random input reaches
// every state and the edges of every buffer.
class Babble {
public:
    explicit Babble(std::uint32_t seed) : random_(seed) {}

    Bytes Next() {
        switch (Below(9)) {
        case 0:
            return {0xDF, 0xDF, 0xDF};
        case 1:
            return {0xE0, 0x5B, Byte(5), 0xBB, 0xBB, 0xBB};
        case 2:
            return Mangle(Concat({{0xE0, 0x5C, Byte(5)}, RandomFrame(), RandomFrame(), {0xBD}}));
        case 3:
            return {0xE0, 0x22, Below(2) ? kSpeedSteps[Below(5)].key : Byte(256)};
        case 4:
            return {0xE0, 0x4D, 0x2F, 0xD0, 0xE5, 0x06, Byte(8), 0x00};
        case 5:
            return {0xAB, 0xAB, 0xAB};
        case 6:
            return Below(4) == 0 ? Bytes{0xBD, 0xE0, 0x63} : Bytes{0xCB, 0xC9, 0xC9, 0xCC};
        default:
            return Bytes(Below(6), Byte(256));
        }
    }
    std::uint8_t Byte(int n) { return static_cast<std::uint8_t>(Below(n)); }
    std::uint32_t Below(int n) {
        return std::uniform_int_distribution<std::uint32_t>(
            0, static_cast<std::uint32_t>(n - 1))(random_);
    }

private:
    // A frame of up to 127 data bytes, as nibbles or bytes; a short-number
    // record's head now and then, with any position and count.
    Bytes RandomFrame() {
        Bytes data(Below(128));
        for (std::uint8_t& b : data) b = Byte(256);
        if (data.size() >= 4 && Below(2)) {
            for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = Byte(16);
        }
        return EncodeFrame(data, Below(2) == 0);
    }
    Bytes Mangle(Bytes bytes) {
        if (Below(3) == 0 && !bytes.empty())
            bytes[Below(static_cast<int>(bytes.size()))] = Byte(256);
        if (Below(4) == 0 && !bytes.empty()) bytes.resize(Below(static_cast<int>(bytes.size())));
        return bytes;
    }

    std::mt19937 random_;
};

TEST(PhonesimRobustness, BabbleAtAnySpeedAndPace) {
    Babble babble(20260101);
    Faults faults;
    faults.bad_checksum_frame = 2;
    faults.stop_mid_frame = 3;
    faults.no_ack_frame = 2;
    PhoneDriver d(DefaultMemory(), faults);
    for (int i = 0; i < 5'000; ++i) {
        // Mostly at the telephone's own speed, so that commands get through.
        d.pc_baud = babble.Below(6) == 0 ? kSpeedSteps[babble.Below(5)].baud : d.phone.Baud();
        d.Send(babble.Next());
        d.Run(babble.Below(4) == 0 ? babble.Below(2'600) * kMs : 0);
        d.Take();
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (const auto& [position, record] : d.phone.Mem().short_numbers) {
        EXPECT_GE(position, 1);
        EXPECT_LE(position, 199);
        EXPECT_LE(record.size(), 30u);
    }
}

}  // namespace
}  // namespace etacs::sim::testing
