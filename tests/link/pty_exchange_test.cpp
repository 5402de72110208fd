// The link over a real tty: etacs-phonesim on a pty, the host serial line
// behind COM1, real time.

#include <gtest/gtest.h>

#include "PhoneRig.h"
#include "platform/Clock.h"
#include "platform/HostSerialLine.h"

namespace etacs::link::testing {
namespace {

TEST(PtyExchangeTest, ReadThenWriteAgainstPhonesim) {
    support::PhonesimProcess sim(ETACS_PHONESIM);
    ASSERT_FALSE(sim.SlavePath().empty()) << "etacs-phonesim did not start";
    platform::RealClock clock;
    platform::HostSerialLine line(sim.SlavePath());
    support::PhoneRig rig(clock, line);
    ASSERT_TRUE(rig.Opened());

    const support::ReadExchange first = support::RunReadExchange(rig.Phone());
    ASSERT_TRUE(first.entered);
    ASSERT_EQ(first.type, kSupportedPhoneType);
    ASSERT_TRUE(first.speed_changed);
    ASSERT_EQ(first.customer_result, transfer::kDone);
    ASSERT_EQ(first.country_result, transfer::kDone);

    std::array<std::uint8_t, 78> changed = first.customer;
    changed[10] ^= 0x5A;
    changed[77] ^= 0xFF;
    ASSERT_EQ(support::RunCustomerWrite(rig.Phone(), changed), transfer::kDone);

    const support::ReadExchange second = support::RunReadExchange(rig.Phone());
    ASSERT_EQ(second.customer_result, transfer::kDone);
    EXPECT_EQ(second.customer[10], first.customer[10] ^ 0x5A);
    EXPECT_EQ(second.customer[77], static_cast<std::uint8_t>(first.customer[77] ^ 0xFF));
    EXPECT_EQ(second.country, first.country);
    EXPECT_EQ(sim.Stop(), 0);
}

}  // namespace
}  // namespace etacs::link::testing
