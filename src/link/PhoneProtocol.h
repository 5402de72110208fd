#pragma once
// The transactions of a service exchange with the telephone: test mode in
// and out, the type query, the speed change, and data areas moved in
// checksummed frames. Every wait is a bounded loop on the BIOS tick count;
// nothing is retried, a failed step ends the transaction with its result.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "link/HandsetDisplay.h"
#include "link/LinkFailure.h"

namespace etacs::link {

// Results of ReadArea and WriteArea; the operations show the error message
// with the same number.
namespace transfer {
inline constexpr std::uint16_t kDone = 0;
inline constexpr std::uint16_t kNotAccepted = 3;
inline constexpr std::uint16_t kReceiveError = 4;
inline constexpr std::uint16_t kNotAcknowledged = 5;
inline constexpr std::uint16_t kRecordTooLong = 6;
// The technician stopped the transfer (StopWanted); no message has this
// number.
inline constexpr std::uint16_t kStopped = 100;
}  // namespace transfer

// Data areas of the link.
namespace area {
inline constexpr std::uint8_t kShortNumbers = 0;
inline constexpr std::uint8_t kCustomer = 1;
inline constexpr std::uint8_t kRadio = 2;
inline constexpr std::uint8_t kCountry = 3;
}  // namespace area

inline constexpr std::uint8_t kSupportedPhoneType = 8;
inline constexpr std::uint8_t kUnknownPhoneType = 9;

class PhoneProtocol : public HandsetDisplay {
public:
    static constexpr std::uint8_t kAcknowledge = 0xBB;
    static constexpr std::uint8_t kEndOfBlock = 0xBD;
    static constexpr std::uint8_t kClearKey = 0xE0;
    // The wait for a reply to a command, and for each byte of a frame.
    static constexpr std::uint16_t kReplyTicks = 9;

    explicit PhoneProtocol(serial::UartDriver& driver) : HandsetDisplay(driver) {}

    // Lets n tick boundaries pass, interpreting the display stream meanwhile.
    void PumpTicks(std::uint16_t n);
    // Other bytes arriving meanwhile are dropped uninterpreted.
    bool WaitForByte(std::uint16_t ticks, std::uint8_t expected);
    bool ReceiveTimed(std::uint16_t ticks, std::uint8_t& b);

    bool EnterTestMode();
    // The telephone's type; kUnknownPhoneType when it did not say.
    std::uint8_t QueryPhoneType();
    // Moves both ends to baud (600, 1200, 2400, 4800 or 9600).
    bool ChangeLinkSpeed(std::uint32_t baud);
    // Pre: NibbleMode, AreaBuffer, AreaCapacity and AreaNumber set. Stores at
    // most AreaCapacity bytes; a telephone that sends more ends the transfer
    // with kReceiveError, keeping what fitted.
    std::uint16_t ReadArea();
    // Pre: NibbleMode, AreaBuffer, AreaCount, AreaNumber and MaxFrameBytes
    // set; AreaBuffer holds AreaCount bytes. Area 0 is cut into one frame per
    // short-number record, each record's length taken from its bytes 2 and 3.
    std::uint16_t WriteArea();
    // Both leave the test mode and return at once: what follows the data
    // (the settle waits, the end of block, the keys that end test mode and
    // the closing pause) the link owes the telephone from then on (see
    // DeferClosing); the port goes to rest_baud after it, if given.
    void EndTestMode(std::optional<std::uint32_t> rest_baud = std::nullopt);
    // Leaves the test mode of a telephone of another type.
    void EndTestModeByKeys();
    // Waits for what remains of leaving test mode, interpreting the display
    // stream meanwhile as every wait of the link does, so that none of it
    // is left to take in once the link is free.
    void FinishLeaving();

    // Transfer state; the caller sets what each transfer's Pre names.
    std::uint8_t NibbleMode = 0;
    std::uint8_t* AreaBuffer = nullptr;
    std::uint16_t AreaCapacity = 0;
    std::uint16_t AreaCount = 0;
    std::uint8_t FrameCount = 0;
    std::uint8_t AreaNumber = 0;
    // Byte 0 is the payload length, bytes 1.. the payload.
    std::array<std::uint8_t, 256> Frame{};
    std::uint16_t MaxFrameBytes = 0;
    bool MoreFrames = false;
    std::uint8_t PhoneType = kUnknownPhoneType;
    // Called after every frame a transfer moves (stored, or acknowledged),
    // with AreaCount and FrameCount already counting it: where a progress
    // mark learns that the exchange goes on. Empty: nothing is called.
    std::function<void()> FrameMoved;
    // Asked before each transfer begins and before each further frame: true
    // ends the transfer with kStopped, a frame received not acknowledged,
    // as a bad one would be. Empty: never.
    std::function<bool()> StopWanted;
    // What the last step that failed met; set by every transaction that
    // fails, cleared when test mode is entered.
    LinkFailure LastFailure;

    // The frame codec, open for tests of its own.
    void UnpackFrame(const std::array<std::uint8_t, 256>& frame, std::uint8_t* destination,
                     std::uint16_t count) const;
    void PackFrame(const std::uint8_t* source, std::array<std::uint8_t, 256>& frame,
                   std::uint16_t count) const;

    // Applies every display byte that has come, as each wait for the user
    // does between two looks at the keyboard.
    void Drain();

private:
    bool ReadTypeCode(std::uint16_t ticks);
    bool TestInputShown() const;
    bool StartRead();
    bool StartWrite();
    bool StartTransfer(std::uint8_t command);
    bool ReceiveFrame();
    bool SendFrame();
    // The data bytes of the next frame a write sends from p; nothing when
    // they cannot be sent, and LastFailure says why.
    std::optional<std::uint16_t> NextFrameBytes(const std::uint8_t* p);
    // StopWanted, and when it is, LastFailure says so.
    bool Stopping();
    // LastFailure afresh: what failed after waiting wait_ticks.
    void Failed(LinkFailure::Step what, unsigned wait_ticks);
    // LastFailure for the frame a transfer is at.
    void FrameFailed(LinkFailure::Step what, unsigned byte = 0);
    void LeaveTestMode(const std::uint8_t* keys, std::size_t count,
                       std::optional<std::uint32_t> rest_baud);
    std::uint32_t TicksSince(std::uint32_t start);
    // Calls poll until it returns true (then true) or `ticks` tick
    // boundaries have passed (then false).
    template <typename Poll>
    bool PollForTicks(std::uint16_t ticks, Poll poll);
    bool Nibbles() const { return NibbleMode == 1; }

    bool writing_ = false;  // the transfer under way is a write
};

}  // namespace etacs::link
