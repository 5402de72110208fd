#pragma once
// What the step of an exchange that failed last met on the line: the facts
// an error box needs to name its cause. The transactions only record them;
// the operations put them into words.

#include <cstdint>
#include <vector>

namespace etacs::link {

struct LinkFailure {
    enum class Step : std::uint8_t {
        None,
        TestMode,       // "TEST INPUT" never showed; Answered: other bytes came
        PhoneType,      // TypeBytes: the codes that came, PhoneType what they say
        SpeedEcho,      // no echo of the speed command; AfterChange: at Baud
        SpeedReply,     // the reply to it: Got (-1: none came), Expected
        Command,        // the read or write command was not acknowledged
        FrameByte,      // a byte of Frame did not come in time: Byte
        NotALength,     // Byte (1 or 2) of Frame is Got, above 15
        Checksum,       // Byte (a half of the sum) of Frame is Got, not Expected
        TooMuch,        // Frame would take the area past Expected bytes
        NoAcknowledge,  // Frame was sent and not acknowledged
        RecordTooLong,  // Frame would be Got bytes, more than Expected
        Stopped,        // the technician stopped the exchange; Frame frames moved
    };
    Step What = Step::None;
    std::uint8_t Area = 0;
    bool Writing = false;
    // 1-based: the frame at fault, and its byte (1 and 2 the length, then
    // the payload, then the two halves of the sum); 0 where none is.
    unsigned Frame = 0;
    unsigned Byte = 0;
    // Of the frame at fault: all its bytes, length and sum included; 0
    // while its length had not come.
    unsigned FrameBytes = 0;
    int Expected = -1;
    int Got = -1;
    // How long the step waited, in BIOS ticks.
    unsigned WaitTicks = 0;
    std::uint32_t Baud = 0;
    bool AfterChange = false;
    bool Answered = false;
    std::vector<std::uint8_t> TypeBytes;
    std::uint8_t PhoneType = 0;
};

}  // namespace etacs::link
