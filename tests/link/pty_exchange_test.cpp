// The link over a real tty: etacs-phonesim on a pty, the host serial line
// behind COM1, real time.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "PhoneRig.h"
#include "platform/Clock.h"
#include "platform/HostSerialLine.h"
#include "sim/Memory.h"

namespace etacs::link::testing {
namespace {

// A telephone over a pty in real time, the program's end of it on a PC of
// its own. Two tests, so that they run side by side.
class PtyExchangeTest : public ::testing::Test {
protected:
    support::PhonesimProcess sim{ETACS_PHONESIM};
    platform::RealClock clock;
    std::unique_ptr<platform::HostSerialLine> line;
    std::unique_ptr<support::PhoneRig> rig;

    void SetUp() override {
        ASSERT_FALSE(sim.SlavePath().empty()) << "etacs-phonesim did not start";
        line = std::make_unique<platform::HostSerialLine>(sim.SlavePath());
        rig = std::make_unique<support::PhoneRig>(clock, *line);
        ASSERT_TRUE(rig->Opened());
    }
    void TearDown() override {
        rig.reset();
        line.reset();
        EXPECT_EQ(sim.Stop(), 0);
    }
};

TEST_F(PtyExchangeTest, AReadAgainstPhonesimGetsEveryArea) {
    const support::ReadExchange read = support::RunReadExchange(rig->Phone());
    ASSERT_TRUE(read.entered);
    ASSERT_EQ(read.type, kSupportedPhoneType);
    ASSERT_TRUE(read.speed_changed);
    EXPECT_EQ(read.customer_result, transfer::kDone);
    EXPECT_EQ(read.country_result, transfer::kDone);
    EXPECT_GT(read.country_frames, 0);
}

TEST_F(PtyExchangeTest, AWriteAgainstPhonesimIsReadBack) {
    // What the telephone holds to begin with is what the simulated one
    // starts with.
    const sim::Memory start = sim::DefaultMemory();
    std::array<std::uint8_t, 78> changed = start.customer;
    changed[10] ^= 0x5A;
    changed[77] ^= 0xFF;
    ASSERT_EQ(support::RunCustomerWrite(rig->Phone(), changed), transfer::kDone);

    const support::ReadExchange back = support::RunReadExchange(rig->Phone());
    ASSERT_EQ(back.customer_result, transfer::kDone);
    EXPECT_EQ(back.customer, changed);
}

}  // namespace
}  // namespace etacs::link::testing
