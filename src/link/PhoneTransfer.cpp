// The area transfers of a service exchange: the read and write commands,
// and the data moved in checksummed frames, each acknowledged.

#include <algorithm>

#include "link/PhoneProtocol.h"

namespace etacs::link {

namespace {
constexpr std::uint8_t kReadCommand = 0x5B;
constexpr std::uint8_t kWriteCommand = 0x5C;
constexpr std::uint16_t kFrameAckTicks = 85;

std::uint8_t High(std::uint16_t v) {
    return static_cast<std::uint8_t>((v / 16) % 16);
}
std::uint8_t Low(std::uint16_t v) {
    return static_cast<std::uint8_t>(v % 16);
}
}  // namespace

bool PhoneProtocol::StartTransfer(std::uint8_t command) {
    SendByte(kClearKey);
    SendByte(command);
    if (!WaitForByte(kReplyTicks, kAcknowledge)) {
        FrameFailed(LinkFailure::Step::Command);
        LastFailure.Frame = 0;
        return false;
    }
    SendByte(AreaNumber);
    return true;
}

bool PhoneProtocol::Stopping() {
    if (!StopWanted || !StopWanted()) return false;
    FrameFailed(LinkFailure::Step::Stopped);
    LastFailure.Frame = FrameCount;
    return true;
}

void PhoneProtocol::Failed(LinkFailure::Step what, unsigned wait_ticks) {
    LastFailure = {};
    LastFailure.What = what;
    LastFailure.WaitTicks = wait_ticks;
}

void PhoneProtocol::FrameFailed(LinkFailure::Step what, unsigned byte) {
    Failed(what, kReplyTicks);
    LastFailure.Area = AreaNumber;
    LastFailure.Writing = writing_;
    LastFailure.Frame = FrameCount + 1u;
    LastFailure.Byte = byte;
}

bool PhoneProtocol::StartRead() {
    return StartTransfer(kReadCommand);
}
bool PhoneProtocol::StartWrite() {
    return StartTransfer(kWriteCommand);
}

bool PhoneProtocol::ReceiveFrame() {
    MoreFrames = true;
    unsigned at = 0;           // the frame's bytes taken so far
    unsigned frame_bytes = 0;  // all of them, once its length is in
    auto failed = [&](LinkFailure::Step what, unsigned byte, int got = -1, int expected = -1) {
        FrameFailed(what, byte);
        LastFailure.FrameBytes = frame_bytes;
        LastFailure.Got = got;
        LastFailure.Expected = expected;
        return false;
    };
    auto take = [&](std::uint8_t& b) {
        if (!ReceiveTimed(kReplyTicks, b)) return failed(LinkFailure::Step::FrameByte, at + 1);
        ++at;
        return true;
    };
    auto length_half = [&](std::uint8_t b) {
        return b <= 15 || failed(LinkFailure::Step::NotALength, at, b);
    };
    std::uint8_t first = 0;
    if (!take(first)) return false;
    if (first == kEndOfBlock) {
        MoreFrames = false;
        return true;
    }
    std::uint8_t second = 0;
    if (!length_half(first) || !take(second) || !length_half(second)) return false;
    const auto length = static_cast<std::uint8_t>(16 * first + second);
    Frame[0] = length;
    frame_bytes = length + 4u;
    unsigned sum = first + second;
    for (std::size_t i = 1; i <= length; ++i) {
        if (!take(Frame[i])) return false;
        sum += Frame[i];
    }
    for (const std::uint8_t half : {High(sum % 256), Low(sum)}) {
        std::uint8_t check = 0;
        if (!take(check)) return false;
        if (check != half) return failed(LinkFailure::Step::Checksum, at, check, half);
    }
    // A frame stopped is a frame not acknowledged: the telephone gives the
    // transfer up, as after a bad one.
    if (Stopping()) return false;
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
    writing_ = false;
    std::uint8_t* p = AreaBuffer;
    Frame.fill(0);
    MoreFrames = true;
    if (Stopping()) return transfer::kStopped;
    if (!StartRead()) return transfer::kNotAccepted;
    while (MoreFrames) {
        if (!ReceiveFrame()) {
            MoreFrames = false;
            return LastFailure.What == LinkFailure::Step::Stopped ? transfer::kStopped
                                                                  : transfer::kReceiveError;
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
            FrameFailed(LinkFailure::Step::TooMuch);
            LastFailure.Expected = AreaCapacity;
            return transfer::kReceiveError;
        }
        ++FrameCount;
        if (FrameMoved) FrameMoved();
    }
    return transfer::kDone;
}

std::optional<std::uint16_t> PhoneProtocol::NextFrameBytes(const std::uint8_t* p) {
    std::uint16_t n = 0;
    if (AreaNumber == area::kShortNumbers) {
        // The record's length follows from its digit count in bytes 2, 3.
        if (AreaCount < 4) {
            FrameFailed(LinkFailure::Step::RecordTooLong);
            LastFailure.Got = AreaCount;
            return std::nullopt;
        }
        unsigned digits = 16u * p[2] + p[3] % 16u;
        if (digits % 2 != 0) ++digits;
        n = static_cast<std::uint16_t>(std::min(digits / 2 + 14, 0xFFFFu));
    } else {
        n = std::min(AreaCount, MaxFrameBytes);
    }
    // A record that runs past the bytes given, or a frame longer than a
    // length byte can say, is not write data the telephone can take.
    const unsigned frame_length = Nibbles() ? 2u * n : n;
    if (n <= MaxFrameBytes && n <= AreaCount && frame_length <= 255) return n;
    FrameFailed(LinkFailure::Step::RecordTooLong);
    LastFailure.Got = n;
    if (n > MaxFrameBytes)
        LastFailure.Expected = MaxFrameBytes;
    else if (n > AreaCount)
        LastFailure.Got = AreaCount;  // what is left, less than the record
    else
        LastFailure.Expected = Nibbles() ? 127 : 255;
    return std::nullopt;
}

std::uint16_t PhoneProtocol::WriteArea() {
    FrameCount = 0;
    writing_ = true;
    const std::uint8_t* p = AreaBuffer;
    Frame.fill(0);
    if (Nibbles()) MaxFrameBytes = static_cast<std::uint16_t>(MaxFrameBytes / 2);
    if (Stopping()) return transfer::kStopped;
    if (!StartWrite()) return transfer::kNotAccepted;
    while (AreaCount > 0) {
        const std::optional<std::uint16_t> n = NextFrameBytes(p);
        if (!n) return transfer::kRecordTooLong;
        const unsigned frame_length = Nibbles() ? 2u * *n : *n;
        Frame[0] = static_cast<std::uint8_t>(frame_length);
        PackFrame(p, Frame, *n);
        if (!SendFrame()) {
            FrameFailed(LinkFailure::Step::NoAcknowledge);
            LastFailure.WaitTicks = kFrameAckTicks;
            LastFailure.FrameBytes = frame_length + 4;
            AreaCount = 0;
            return transfer::kNotAcknowledged;
        }
        p += *n;
        ++FrameCount;
        AreaCount = static_cast<std::uint16_t>(AreaCount - *n);
        if (AreaCount == 0) SendByte(kEndOfBlock);
        if (FrameMoved) FrameMoved();
        // What is left of the area stays unsent; the end of test mode
        // closes the transfer, as after a frame not acknowledged.
        if (AreaCount > 0 && Stopping()) return transfer::kStopped;
    }
    return transfer::kDone;
}

}  // namespace etacs::link
