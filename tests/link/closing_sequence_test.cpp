// Leaving test mode runs on the clock: the call returns as soon as the last
// frame is in, and the settle waits, the end of block, the keys that end
// test mode, the closing pause and the return to rest follow on their own,
// while the program goes on. On the wire nothing may change: every byte
// goes out at the moment the waits of the link, run one after the other,
// would have sent it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "PhoneRig.h"
#include "platform/Clock.h"
#include "sim/SimLine.h"

namespace etacs::link::testing {
namespace {

constexpr std::int64_t kStartUs = 10LL * 3600 * 1'000'000 + 12'345;
constexpr std::uint8_t kLeaveKeys[] = {0xE0, 0x63};
constexpr std::uint8_t kOtherTypeKeys[] = {0xCB, 0xC9, 0xC9, 0xCC, 0xCC};

struct Heard {
    bool from_pc;
    std::uint8_t byte;
    std::int64_t at_us;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// The simulated telephone on a virtual clock, every byte it heard or sent
// kept with its time.
struct Bench {
    explicit Bench(sim::Faults faults) : sim(sim::DefaultMemory(), std::move(faults)) {
        sim.Phone().SetTrace([this](bool from_pc, std::uint8_t byte, std::int64_t at_us) {
            heard.push_back({from_pc, byte, at_us});
        });
    }
    PhoneProtocol& Phone() { return rig.Phone(); }
    platform::VirtualClock clock{kStartUs};
    sim::SimLine sim;
    support::PhoneRig rig{clock, sim};
    std::vector<Heard> heard;
};

// How an exchange comes to its end, up to the call that leaves test mode.
struct Ending {
    const char* name;
    sim::Faults faults;
    // True when it ends with the keys of another type's telephone.
    bool by_keys;
    bool stop;  // the technician stops the read before its first frame
};

void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.name;
}

sim::Faults BadSecondFrame() {
    sim::Faults f;
    f.bad_checksum_frame = 2;
    return f;
}

sim::Faults OtherType() {
    sim::Faults f;
    f.other_type = true;
    return f;
}

const Ending kEndings[] = {
    {"AReadThatWorked", {}, false, false},
    {"AFrameThatFailed", BadSecondFrame(), false, false},
    {"AReadStopped", {}, false, true},
    {"ATelephoneOfAnotherType", OtherType(), true, false},
};

// The exchange up to its end: test mode, and unless the telephone is of
// another type, 9600 baud and the customer data.
void RunUpToTheEnd(Bench& b, const Ending& e) {
    ASSERT_TRUE(b.rig.Opened());
    b.rig.Machine().Delay(700);
    ASSERT_TRUE(b.Phone().EnterTestMode());
    const std::uint8_t type = b.Phone().QueryPhoneType();
    if (e.by_keys) {
        ASSERT_NE(type, kSupportedPhoneType);
        return;
    }
    ASSERT_EQ(type, kSupportedPhoneType);
    ASSERT_TRUE(b.Phone().ChangeLinkSpeed(9600));
    std::array<std::uint8_t, 78> customer{};
    b.Phone().NibbleMode = 1;
    b.Phone().AreaBuffer = customer.data();
    b.Phone().AreaCapacity = static_cast<std::uint16_t>(customer.size());
    b.Phone().AreaNumber = area::kCustomer;
    if (e.stop) b.Phone().StopWanted = [] { return true; };
    b.Phone().ReadArea();
    b.Phone().StopWanted = nullptr;
}

// What leaving test mode was when every wait of it held the program: the
// schedule the deferred one must keep.
void LeaveHeld(PhoneProtocol& phone, bool by_keys) {
    phone.Drain();
    phone.PumpTicks(9);
    phone.SendByte(PhoneProtocol::kEndOfBlock);
    phone.PumpTicks(9);
    if (by_keys) {
        for (const std::uint8_t k : kOtherTypeKeys) phone.SendByte(k);
    } else {
        for (const std::uint8_t k : kLeaveKeys) phone.SendByte(k);
    }
    phone.PumpTicks(45);
    if (!by_keys) phone.SetPortSpeed(600);
}

std::string Listed(const std::vector<Heard>& heard, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < heard.size(); ++i) {
        char item[48];
        std::snprintf(item, sizeof item, "%s%02X@%lld ", heard[i].from_pc ? "pc>" : "<ph",
                      heard[i].byte, static_cast<long long>(heard[i].at_us));
        text += item;
    }
    return text;
}

class ClosingSequence : public ::testing::TestWithParam<Ending> {};

TEST_P(ClosingSequence, ReturnsAtOnceAndSendsTheSameBytesAtTheSameMoments) {
    const Ending& e = GetParam();
    Bench held(e.faults);
    RunUpToTheEnd(held, e);
    LeaveHeld(held.Phone(), e.by_keys);
    const std::int64_t held_rest_us = held.clock.NowUs();

    Bench deferred(e.faults);
    RunUpToTheEnd(deferred, e);
    const std::size_t before = deferred.heard.size();
    ASSERT_LE(before, held.heard.size());
    ASSERT_TRUE(std::equal(deferred.heard.begin(), deferred.heard.end(), held.heard.begin()))
        << "the two runs parted before the end";
    const std::int64_t called_us = deferred.clock.NowUs();
    if (e.by_keys)
        deferred.Phone().EndTestModeByKeys();
    else
        deferred.Phone().EndTestMode(600);
    // The result can show now: nothing of the leave has gone out yet.
    EXPECT_EQ(deferred.clock.NowUs(), called_us) << "the call waited";
    EXPECT_TRUE(deferred.Phone().PausePending());
    std::size_t pc_bytes_after = 0;
    for (std::size_t i = before; i < deferred.heard.size(); ++i)
        pc_bytes_after += deferred.heard[i].from_pc;
    EXPECT_EQ(pc_bytes_after, 0u) << Listed(deferred.heard, before);
    // The program goes on meanwhile, as it does while showing the result.
    deferred.rig.Machine().Delay(300);
    deferred.Phone().FinishPause();

    EXPECT_EQ(Listed(deferred.heard, before), Listed(held.heard, before));
    EXPECT_EQ(deferred.clock.NowUs(), held_rest_us) << "at rest at another moment";
    EXPECT_EQ(deferred.sim.Phone().Baud(), 600u);
    EXPECT_EQ(deferred.Phone().PortSpeed(), 600u);
    EXPECT_FALSE(deferred.sim.Phone().InTestMode());
}

INSTANTIATE_TEST_SUITE_P(Endings, ClosingSequence, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever uses the link before the closing is over waits for the rest of
// it first: its own byte goes out after the closing's last, and no sooner
// than the closing pause allows.
TEST(ClosingSequenceThenTheLink, ASendInTheMiddleWaitsForTheWholeClosing) {
    Bench b({});
    RunUpToTheEnd(b, kEndings[0]);
    b.Phone().EndTestMode(600);
    b.rig.Machine().Delay(100);  // before even the first settle wait is over
    b.Phone().SendByte(0xDF);
    b.rig.Machine().Delay(100);  // its time on the line at 600 baud
    ASSERT_FALSE(b.heard.empty());
    auto last =
        std::find_if(b.heard.rbegin(), b.heard.rend(), [](const Heard& h) { return h.from_pc; });
    ASSERT_NE(last, b.heard.rend());
    const Heard own = *last;
    EXPECT_EQ(own.byte, 0xDF);
    std::optional<std::int64_t> leave_us;
    for (std::size_t i = 1; i + 1 < b.heard.size(); ++i)
        if (b.heard[i].from_pc && b.heard[i].byte == 0x63 && b.heard[i - 1].byte == 0xE0)
            leave_us = b.heard[i].at_us;
    ASSERT_TRUE(leave_us) << Listed(b.heard, 0);
    // 45 tick changes: at least 44 periods after the leave command.
    EXPECT_GE(own.at_us - *leave_us, 44 * 54'925);
    EXPECT_EQ(b.sim.Phone().Baud(), 600u);
}

}  // namespace
}  // namespace etacs::link::testing
