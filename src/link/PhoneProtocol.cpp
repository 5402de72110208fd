#include "link/PhoneProtocol.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Pc.h"

namespace etacs::link {

namespace {
constexpr std::uint8_t kTestModeRequest = 0xDF;
constexpr std::uint8_t kTypeQuery = 0xAB;
constexpr std::uint8_t kSpeedCommand = 0x22;
constexpr std::uint8_t kLeaveCommand = 0x63;
constexpr std::uint8_t kLeaveKeys[] = {0xCB, 0xC9, 0xC9, 0xCC, 0xCC};  // * 9 9 # #

constexpr std::uint16_t kTypeTicks = 18;
constexpr std::uint16_t kTestModePasses = 60;
constexpr std::uint16_t kSettleTicks = 9;
constexpr std::uint16_t kLeaveTicks = 45;
constexpr std::uint32_t kSpeedPauseMs = 200;

constexpr std::string_view kTestInput = "TEST INPUT";
// Where the visible part of the text line begins (0-based).
constexpr std::size_t kVisibleTextStart = 13;

struct SpeedKey {
    std::uint16_t baud;
    std::uint8_t key;
    std::uint8_t reply;
};
constexpr SpeedKey kSpeedKeys[] = {
    {600, 0xCA, 10}, {1200, 0xC1, 1}, {2400, 0xC2, 2}, {4800, 0xC3, 3}, {9600, 0xC4, 4}};

// The type a telephone reports, by the code it sent three times; 9 where a
// code has no type of its own.
constexpr std::uint8_t kTypeOfCode[16] = {0, 1, 2, 3, 4, 9, 9, 5, 9, 9, 9, 6, 7, 8, 9, 9};
constexpr std::uint8_t kTypeCodeRepeats = 3;

}  // namespace

// Tick boundaries passed since start, across midnight, where the count
// starts again at 0. The count is worked out from the clock, so boundaries
// a late wake-up skipped count too: a wait ends on time however seldom the
// program gets to look.
std::uint32_t PhoneProtocol::TicksSince(std::uint32_t start) {
    const std::uint32_t now = driver_.Machine().Ticks();
    return now >= start ? now - start : now + platform::kTicksPerDay - start;
}

// The first period is partial: a wait of n ticks lasts n-1 to n periods.
void PhoneProtocol::PumpTicks(std::uint16_t n) {
    const std::uint32_t start = driver_.Machine().Ticks();
    while (TicksSince(start) < n) PollHandset();
}

template <typename Poll>
bool PhoneProtocol::PollForTicks(std::uint16_t ticks, Poll poll) {
    if (ticks == 0) return false;
    const std::uint32_t start = driver_.Machine().Ticks();
    do {
        if (poll()) return true;
    } while (TicksSince(start) < ticks);
    return false;
}

bool PhoneProtocol::WaitForByte(std::uint16_t ticks, std::uint8_t expected) {
    return PollForTicks(ticks, [&] {
        std::uint8_t b = 0;
        while (ReceiveByte(b))
            if (b == expected) return true;
        return false;
    });
}

bool PhoneProtocol::ReceiveTimed(std::uint16_t ticks, std::uint8_t& b) {
    return PollForTicks(ticks, [&] { return ReceiveByte(b); });
}

void PhoneProtocol::Drain() {
    while (PollHandset()) {
    }
}

bool PhoneProtocol::TestInputShown() const {
    return TextLine.size() >= kVisibleTextStart + kTestInput.size() &&
           std::string_view(TextLine).substr(kVisibleTextStart, kTestInput.size()) == kTestInput;
}

bool PhoneProtocol::EnterTestMode() {
    FinishLeaving();
    Drain();
    LastFailure = {};
    const std::uint32_t received = BytesReceived();
    // The telephone answers by writing "TEST INPUT" over what it shows. What
    // stands there from an earlier exchange is no answer to this request,
    // and a telephone gone silent since must not seem to have given one.
    if (TextLine.size() > kVisibleTextStart) {
        std::fill(TextLine.begin() + kVisibleTextStart, TextLine.end(), ' ');
        TextLineChanged = true;
    }
    for (int i = 0; i < 3; ++i) SendByte(kTestModeRequest);
    // Passes of one tick each, counted on the clock, so that ticks a late
    // wake-up skipped do not make the wait longer.
    const std::uint32_t start = driver_.Machine().Ticks();
    for (;;) {
        PumpTicks(1);
        if (TicksSince(start) >= kTestModePasses) {
            Failed(LinkFailure::Step::TestMode, kTestModePasses);
            LastFailure.Answered = BytesReceived() != received;
            return false;
        }
        if (TestInputShown()) {
            PumpTicks(kSettleTicks);
            return true;
        }
    }
}

std::uint8_t PhoneProtocol::QueryPhoneType() {
    for (int i = 0; i < 3; ++i) SendByte(kTypeQuery);
    Failed(LinkFailure::Step::PhoneType, kTypeTicks);
    const std::uint8_t type = ReadTypeCode(kTypeTicks) ? PhoneType : kUnknownPhoneType;
    LastFailure.PhoneType = type;
    return type;
}

bool PhoneProtocol::ReadTypeCode(std::uint16_t ticks) {
    PhoneType = kUnknownPhoneType;
    std::uint8_t seen[16] = {};
    // Enough of the answer to tell one type from another, or noise.
    constexpr std::size_t kTypeBytesKept = 8;
    const bool said = PollForTicks(ticks, [&] {
        std::uint8_t b = 0;
        while (ReceiveByte(b)) {
            if (LastFailure.TypeBytes.size() < kTypeBytesKept) LastFailure.TypeBytes.push_back(b);
            if (b > 15) continue;
            if (++seen[b] == kTypeCodeRepeats) {
                PhoneType = kTypeOfCode[b];
                return true;
            }
        }
        return false;
    });
    if (said) return true;
    PumpTicks(kSettleTicks);
    return false;
}

bool PhoneProtocol::ChangeLinkSpeed(std::uint32_t baud) {
    const auto low16 = static_cast<std::uint16_t>(baud & 0xFFFF);
    const SpeedKey* speed = std::find_if(std::begin(kSpeedKeys), std::end(kSpeedKeys),
                                         [low16](const SpeedKey& s) { return s.baud == low16; });
    Failed(LinkFailure::Step::SpeedEcho, kReplyTicks);
    LastFailure.Baud = baud;
    // No key selects any other speed; nothing is sent.
    if (speed == std::end(kSpeedKeys)) return false;

    SendByte(kSpeedCommand);
    if (!WaitForByte(kReplyTicks, kSpeedCommand)) return false;
    SendByte(speed->key);
    driver_.Machine().Delay(kSpeedPauseMs);
    SetPortSpeed(baud);
    driver_.Machine().Delay(kSpeedPauseMs);
    SendByte(kClearKey);
    SendByte(kSpeedCommand);
    LastFailure.AfterChange = true;
    if (!WaitForByte(kReplyTicks, kSpeedCommand)) return false;
    LastFailure.What = LinkFailure::Step::SpeedReply;
    LastFailure.Expected = speed->reply;
    std::uint8_t reply = 0;
    if (!ReceiveTimed(kReplyTicks, reply)) return false;
    LastFailure.Got = reply;
    if (reply != speed->reply) return false;
    LastFailure = {};
    SendByte(kClearKey);
    return true;
}

void PhoneProtocol::LeaveTestMode(const std::uint8_t* keys, std::size_t count,
                                  std::optional<std::uint32_t> rest_baud) {
    Drain();
    // The telephone needs the settle waits, the end of block, the keys and
    // the pause, not the user: the result can show now. The display stream
    // meanwhile waits in the receive buffer for the next look at it.
    DeferClosing({{kSettleTicks, {kEndOfBlock}},
                  {kSettleTicks, std::vector<std::uint8_t>(keys, keys + count)},
                  {kLeaveTicks, {}}},
                 rest_baud);
}

void PhoneProtocol::EndTestMode(std::optional<std::uint32_t> rest_baud) {
    constexpr std::uint8_t kLeave[] = {kClearKey, kLeaveCommand};
    LeaveTestMode(kLeave, std::size(kLeave), rest_baud);
}

void PhoneProtocol::EndTestModeByKeys() {
    LeaveTestMode(kLeaveKeys, std::size(kLeaveKeys), std::nullopt);
}

void PhoneProtocol::FinishLeaving() {
    // Each look at the clock is an entry, which serves the closing steps.
    while (PausePending()) {
        Drain();
        driver_.Machine().Ticks();
    }
}

}  // namespace etacs::link
