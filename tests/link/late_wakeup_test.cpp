// Every wait of the link on a clock that wakes the program late and lets
// it miss ticks: each must end when its ticks have passed on the clock,
// not after as many ticks as it happened to see, and an exchange must
// still move its data and leave the line at 600 baud on time.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BufferedLine.h"
#include "JumpyClock.h"
#include "PhoneRig.h"
#include "sim/SimLine.h"

namespace etacs::link::testing {
namespace {

constexpr double kTickMs = 1000.0 / 18.2065;
// Late by up to three tick periods, as a loaded host wakes a program.
constexpr std::int64_t kMostLateUs = 165'000;
constexpr double kMostLateMs = kMostLateUs / 1000.0;

// The simulated telephone behind a tty-like buffer, on a clock that wakes
// late one wait in `late_one_in`.
struct LateRig {
    LateRig(std::uint32_t seed, std::uint32_t late_one_in, sim::Faults faults = {})
        : clock(seed, kMostLateUs, late_one_in), sim(sim::DefaultMemory(), std::move(faults)) {
        sim.Phone().SetTrace([this](bool from_pc, std::uint8_t byte, std::int64_t at_us) {
            if (from_pc) from_pc_bytes.push_back({at_us, byte});
        });
    }
    PhoneProtocol& Phone() { return rig.Phone(); }
    double Ms(std::int64_t since_us) const {
        return static_cast<double>(clock.NowUs() - since_us) / 1000.0;
    }
    // When the telephone heard the PC's leave command.
    std::optional<std::int64_t> LeaveCommandUs() const {
        for (std::size_t i = 1; i < from_pc_bytes.size(); ++i)
            if (from_pc_bytes[i - 1].second == 0xE0 && from_pc_bytes[i].second == 0x63)
                return from_pc_bytes[i].first;
        return std::nullopt;
    }

    support::JumpyClock clock;
    sim::SimLine sim;
    support::BufferedLine line{sim, clock};
    support::PhoneRig rig{clock, line};
    std::vector<std::pair<std::int64_t, std::uint8_t>> from_pc_bytes;
};

bool EnterAndConfirm(PhoneProtocol& phone) {
    return phone.EnterTestMode() && phone.QueryPhoneType() == kSupportedPhoneType;
}

std::uint16_t ReadCustomer(PhoneProtocol& phone, std::array<std::uint8_t, 78>& into) {
    phone.NibbleMode = 1;
    phone.AreaBuffer = into.data();
    phone.AreaCapacity = static_cast<std::uint16_t>(into.size());
    phone.AreaNumber = area::kCustomer;
    return phone.ReadArea();
}

std::uint16_t WriteCustomer(PhoneProtocol& phone, std::array<std::uint8_t, 78>& from) {
    phone.NibbleMode = 1;
    phone.AreaBuffer = from.data();
    phone.AreaCount = static_cast<std::uint16_t>(from.size());
    phone.AreaNumber = area::kCustomer;
    phone.MaxFrameBytes = 196;
    return phone.WriteArea();
}

// A wait with nothing to wait for: how long it must last in ticks, and what
// the bytes it sends first take on the wire at 600 baud.
struct WaitCase {
    const char* name;
    std::function<void(PhoneProtocol&)> wait;
    double ticks;
    double sending_ms;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

const WaitCase kWaits[] = {
    {"PumpOneTick", [](PhoneProtocol& p) { p.PumpTicks(1); }, 1, 0},
    {"PumpSettle", [](PhoneProtocol& p) { p.PumpTicks(9); }, 9, 0},
    {"PumpLeave", [](PhoneProtocol& p) { p.PumpTicks(45); }, 45, 0},
    {"ReplyNeverComes", [](PhoneProtocol& p) { EXPECT_FALSE(p.WaitForByte(9, 0x22)); }, 9, 0},
    {"AcknowledgementNeverComes",
     [](PhoneProtocol& p) { EXPECT_FALSE(p.WaitForByte(85, PhoneProtocol::kAcknowledge)); }, 85, 0},
    {"FrameByteNeverComes",
     [](PhoneProtocol& p) {
         std::uint8_t b = 0;
         EXPECT_FALSE(p.ReceiveTimed(9, b));
     },
     9, 0},
    {"TestModeNeverAnswered", [](PhoneProtocol& p) { EXPECT_FALSE(p.EnterTestMode()); }, 60, 60},
    {"TypeNeverSaid", [](PhoneProtocol& p) { EXPECT_EQ(p.QueryPhoneType(), kUnknownPhoneType); },
     18 + 9, 60},
};

class LateWaits : public ::testing::TestWithParam<WaitCase> {};

// Every wait wakes late here, often by more than a tick: a wait that counts
// the ticks it sees instead of those that passed would last far longer.
TEST_P(LateWaits, EndWhenTheirTicksHavePassedOnTheClock) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sim::Faults silent;
        silent.silent = true;
        LateRig r(seed, 1, silent);
        ASSERT_TRUE(r.rig.Opened());
        const std::int64_t start = r.clock.NowUs();
        GetParam().wait(r.Phone());
        const double ms = r.Ms(start);
        // n ticks last n-1 to n periods, and the wake-up that ends them may
        // be late.
        EXPECT_GE(ms, (GetParam().ticks - 1) * kTickMs);
        EXPECT_LE(ms, GetParam().ticks * kTickMs + GetParam().sending_ms + kMostLateMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, LateWaits, ::testing::ValuesIn(kWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// The 45-tick pause after the leave command, measured from when the
// telephone heard it to when the PC's speed went back to 600.
void ExpectRestOnTime(const LateRig& r) {
    const std::optional<std::int64_t> leave = r.LeaveCommandUs();
    ASSERT_TRUE(leave.has_value()) << "no leave command reached the telephone";
    ASSERT_FALSE(r.line.speeds.empty());
    const support::BufferedLine::SpeedChange& last = r.line.speeds.back();
    EXPECT_EQ(last.baud, 600u);
    const double ms = static_cast<double>(last.at_us - *leave) / 1000.0;
    // The pause counts from when the command was sent; a late wake-up may
    // have held it in the transmit buffer for a while.
    EXPECT_GE(ms, 44 * kTickMs - kMostLateMs);
    EXPECT_LE(ms, 45 * kTickMs + kMostLateMs);
    EXPECT_EQ(r.sim.Phone().Baud(), 600u);
    EXPECT_FALSE(r.sim.Phone().InTestMode());
}

TEST(LateWakeups, AReadGetsItsDataAndRestsOnTime) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LateRig r(seed, 32);
        ASSERT_TRUE(r.rig.Opened());
        ASSERT_TRUE(EnterAndConfirm(r.Phone()));
        ASSERT_TRUE(r.Phone().ChangeLinkSpeed(9600));
        std::array<std::uint8_t, 78> customer{};
        ASSERT_EQ(ReadCustomer(r.Phone(), customer), transfer::kDone);
        EXPECT_EQ(customer, r.sim.Phone().Mem().customer);
        r.Phone().EndTestMode(600);
        r.Phone().FinishPause();
        ExpectRestOnTime(r);
    }
}

TEST(LateWakeups, AWriteIsStoredAndRestsOnTime) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LateRig r(seed, 32);
        ASSERT_TRUE(r.rig.Opened());
        std::array<std::uint8_t, 78> changed = r.sim.Phone().Mem().customer;
        changed[20] ^= 0x33;
        ASSERT_TRUE(EnterAndConfirm(r.Phone()));
        ASSERT_TRUE(r.Phone().ChangeLinkSpeed(4800));
        ASSERT_EQ(WriteCustomer(r.Phone(), changed), transfer::kDone);
        r.Phone().EndTestMode(600);
        r.Phone().FinishPause();
        EXPECT_EQ(r.sim.Phone().Mem().customer, changed);
        ExpectRestOnTime(r);
    }
}

}  // namespace
}  // namespace etacs::link::testing
