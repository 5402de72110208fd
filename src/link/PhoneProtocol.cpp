#include "link/PhoneProtocol.h"

#include <algorithm>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Pc.h"

namespace etacs::link {

namespace {
constexpr std::uint8_t kTestModeRequest = 0xDF;
constexpr std::uint8_t kTypeQuery = 0xAB;
constexpr std::uint8_t kSpeedCommand = 0x22;
constexpr std::uint8_t kReadCommand = 0x5B;
constexpr std::uint8_t kWriteCommand = 0x5C;
constexpr std::uint8_t kLeaveCommand = 0x63;
constexpr std::uint8_t kLeaveKeys[] = {0xCB, 0xC9, 0xC9, 0xCC, 0xCC};  // * 9 9 # #

constexpr std::uint16_t kReplyTicks = 9;
constexpr std::uint16_t kTypeTicks = 18;
constexpr std::uint16_t kFrameAckTicks = 85;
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

std::uint8_t High(std::uint16_t v) {
    return static_cast<std::uint8_t>((v / 16) % 16);
}
std::uint8_t Low(std::uint16_t v) {
    return static_cast<std::uint8_t>(v % 16);
}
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
    FinishPause();
    Drain();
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
        if (TicksSince(start) >= kTestModePasses) return false;
        if (TestInputShown()) {
            PumpTicks(kSettleTicks);
            return true;
        }
    }
}

std::uint8_t PhoneProtocol::QueryPhoneType() {
    for (int i = 0; i < 3; ++i) SendByte(kTypeQuery);
    return ReadTypeCode(kTypeTicks) ? PhoneType : kUnknownPhoneType;
}

bool PhoneProtocol::ReadTypeCode(std::uint16_t ticks) {
    PhoneType = kUnknownPhoneType;
    std::uint8_t seen[16] = {};
    const bool said = PollForTicks(ticks, [&] {
        std::uint8_t b = 0;
        while (ReceiveByte(b)) {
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
    if (!WaitForByte(kReplyTicks, kSpeedCommand)) return false;
    std::uint8_t reply = 0;
    if (!ReceiveTimed(kReplyTicks, reply) || reply != speed->reply) return false;
    SendByte(kClearKey);
    return true;
}

bool PhoneProtocol::StartTransfer(std::uint8_t command) {
    SendByte(kClearKey);
    SendByte(command);
    if (!WaitForByte(kReplyTicks, kAcknowledge)) return false;
    SendByte(AreaNumber);
    return true;
}

bool PhoneProtocol::StartRead() {
    return StartTransfer(kReadCommand);
}
bool PhoneProtocol::StartWrite() {
    return StartTransfer(kWriteCommand);
}

bool PhoneProtocol::ReceiveFrame() {
    MoreFrames = true;
    std::uint8_t first = 0;
    if (!ReceiveTimed(kReplyTicks, first)) return false;
    if (first == kEndOfBlock) {
        MoreFrames = false;
        return true;
    }
    std::uint8_t second = 0;
    if (first > 15 || !ReceiveTimed(kReplyTicks, second) || second > 15) return false;
    const auto length = static_cast<std::uint8_t>(16 * first + second);
    Frame[0] = length;
    unsigned sum = first + second;
    for (std::size_t i = 1; i <= length; ++i) {
        if (!ReceiveTimed(kReplyTicks, Frame[i])) return false;
        sum += Frame[i];
    }
    std::uint8_t check = 0;
    if (!ReceiveTimed(kReplyTicks, check) || check > 15 || check != High(sum % 256)) return false;
    if (!ReceiveTimed(kReplyTicks, check) || check > 15 || check != Low(sum)) return false;
    SendByte(kAcknowledge);
    return true;
}

bool PhoneProtocol::SendFrame() {
    const std::uint8_t length = Frame[0];
    unsigned sum = High(length) + Low(length);
    SendByte(High(length));
    SendByte(Low(length));
    for (std::size_t i = 1; i <= length; ++i) {
        SendByte(Frame[i]);
        sum += Frame[i];
    }
    SendByte(High(sum % 256));
    SendByte(Low(sum));
    return WaitForByte(kFrameAckTicks, kAcknowledge);
}

void PhoneProtocol::UnpackFrame(const std::array<std::uint8_t, 256>& frame,
                                std::uint8_t* destination, std::uint16_t count) const {
    if (Nibbles()) {
        count = std::min<std::uint16_t>(count, 127);
        for (std::size_t i = 0; i < count; ++i)
            destination[i] =
                static_cast<std::uint8_t>(16 * (frame[2 * i + 1] % 16) + frame[2 * i + 2] % 16);
    } else {
        count = std::min<std::uint16_t>(count, 255);
        std::copy_n(frame.begin() + 1, count, destination);
    }
}

void PhoneProtocol::PackFrame(const std::uint8_t* source, std::array<std::uint8_t, 256>& frame,
                              std::uint16_t count) const {
    if (Nibbles()) {
        count = std::min<std::uint16_t>(count, 127);
        for (std::size_t i = 0; i < count; ++i) {
            frame[2 * i + 1] = static_cast<std::uint8_t>(source[i] / 16);
            frame[2 * i + 2] = static_cast<std::uint8_t>(source[i] % 16);
        }
    } else {
        count = std::min<std::uint16_t>(count, 255);
        std::copy_n(source, count, frame.begin() + 1);
    }
}

std::uint16_t PhoneProtocol::ReadArea() {
    FrameCount = 0;
    AreaCount = 0;
    std::uint8_t* p = AreaBuffer;
    Frame.fill(0);
    MoreFrames = true;
    std::uint16_t result = transfer::kDone;
    if (!StartRead()) return transfer::kNotAccepted;
    while (MoreFrames) {
        if (!ReceiveFrame()) {
            MoreFrames = false;
            result = transfer::kReceiveError;
            break;
        }
        if (!MoreFrames) break;
        const std::uint16_t n = Nibbles() ? Frame[0] / 2 : Frame[0];
        const std::uint16_t room = AreaCapacity - std::min(AreaCount, AreaCapacity);
        // More than the caller's buffer holds: keep what fits and say the
        // area did not arrive as it should.
        const std::uint16_t stored = std::min(n, room);
        if (stored > 0) UnpackFrame(Frame, p, stored);
        p += stored;
        AreaCount = static_cast<std::uint16_t>(AreaCount + stored);
        if (stored < n) {
            MoreFrames = false;
            result = transfer::kReceiveError;
            break;
        }
        ++FrameCount;
        if (FrameMoved) FrameMoved();
    }
    return result;
}

std::uint16_t PhoneProtocol::WriteArea() {
    FrameCount = 0;
    const std::uint8_t* p = AreaBuffer;
    Frame.fill(0);
    std::uint16_t result = transfer::kDone;
    if (Nibbles()) MaxFrameBytes = static_cast<std::uint16_t>(MaxFrameBytes / 2);
    if (!StartWrite()) return transfer::kNotAccepted;
    while (AreaCount > 0) {
        std::uint16_t n = 0;
        if (AreaNumber == area::kShortNumbers) {
            // The record's length follows from its digit count in bytes 2, 3.
            if (AreaCount < 4) return transfer::kRecordTooLong;
            unsigned digits = 16u * p[2] + p[3] % 16u;
            if (digits % 2 != 0) ++digits;
            n = static_cast<std::uint16_t>(std::min(digits / 2 + 14, 0xFFFFu));
        } else {
            n = std::min(AreaCount, MaxFrameBytes);
        }
        if (n > MaxFrameBytes) return transfer::kRecordTooLong;
        // A record that runs past the bytes given, or a frame longer than a
        // length byte can say, is not write data the telephone can take.
        const unsigned frame_length = Nibbles() ? 2u * n : n;
        if (n > AreaCount || frame_length > 255) return transfer::kRecordTooLong;
        Frame[0] = static_cast<std::uint8_t>(frame_length);
        PackFrame(p, Frame, n);
        if (!SendFrame()) {
            result = transfer::kNotAcknowledged;
            AreaCount = 0;
            break;
        }
        p += n;
        ++FrameCount;
        AreaCount = static_cast<std::uint16_t>(AreaCount - n);
        if (AreaCount == 0) SendByte(kEndOfBlock);
        if (FrameMoved) FrameMoved();
    }
    return result;
}

void PhoneProtocol::LeaveTestMode(const std::uint8_t* keys, std::size_t count,
                                  std::optional<std::uint32_t> rest_baud) {
    Drain();
    PumpTicks(kSettleTicks);
    SendByte(kEndOfBlock);
    PumpTicks(kSettleTicks);
    for (std::size_t i = 0; i < count; ++i) SendByte(keys[i]);
    // The telephone needs the pause, not the user: the result can show now.
    platform::Pc& pc = driver_.Machine();
    DeferPause(platform::NextTickUs(pc.Time().NowUs(), kLeaveTicks), rest_baud);
}

void PhoneProtocol::EndTestMode(std::optional<std::uint32_t> rest_baud) {
    constexpr std::uint8_t kLeave[] = {kClearKey, kLeaveCommand};
    LeaveTestMode(kLeave, std::size(kLeave), rest_baud);
}

void PhoneProtocol::EndTestModeByKeys() {
    LeaveTestMode(kLeaveKeys, std::size(kLeaveKeys), std::nullopt);
}

}  // namespace etacs::link
