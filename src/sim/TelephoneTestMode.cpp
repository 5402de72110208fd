// Test mode: entering and leaving it, and the commands that are not data
// transfers (type query, speed change, ESN).

#include <array>

#include "sim/Codes.h"
#include "sim/DisplayText.h"
#include "sim/Telephone.h"

namespace etacs::sim {

namespace {
constexpr int kTypeQueries = 3;
constexpr std::uint8_t kSupportedType = 13;
constexpr std::uint8_t kOtherType = 7;
constexpr const char* kTestText = "TEST INPUT";
// How a telephone of another type is taken out of test mode.
constexpr std::array<std::uint8_t, 5> kLeaveKeys = {key::kStar, key::kDigit9, key::kDigit9,
                                                    key::kHash, key::kHash};
constexpr std::uint8_t kLastEsnIndex = command::kEsnFirstIndex + kEsnSize - 1;
}  // namespace

void Telephone::EnterTestMode(std::int64_t at_us) {
    mode_ = Mode::Test;
    step_ = Step::Command;
    traffic_due_us_ = platform::kNever;
    entry_keys_ = 0;
    type_queries_ = 0;
    leave_keys_ = 0;
    std::vector<std::uint8_t> text{display::kClearText};
    const std::vector<std::uint8_t> codes = display::TextCodes(kTestText);
    text.insert(text.end(), codes.begin(), codes.end());
    if (faults_.shifted_test_text) text.push_back(display::kTextBlank);
    Answer(text, at_us);
}

void Telephone::LeaveTestMode(std::int64_t at_us) {
    EndTransfer();
    leave_keys_ = 0;
    type_queries_ = 0;
    // Out of test mode the telephone runs at its usual speed again.
    baud_ = kStartBaud;
    EnterService(at_us + kAnswerLatencyUs);
}

void Telephone::TestByte(std::uint8_t byte, std::int64_t at_us) {
    if (StepByte(byte, at_us)) {
        // Bytes of an exchange are no part of a key sequence or a query.
        leave_keys_ = 0;
        type_queries_ = 0;
        return;
    }
    Command(byte, at_us);
}

// True when the step took the byte; false when the step is over and the
// byte is a command.
bool Telephone::StepByte(std::uint8_t byte, std::int64_t at_us) {
    switch (step_) {
    case Step::Command:
        return false;
    case Step::SpeedKey:
        return SpeedKeyByte(byte);
    case Step::SpeedConfirm:
        return SpeedConfirmByte(byte, at_us);
    case Step::AreaNumber:
        StartTransfer(byte, at_us);
        return true;
    case Step::Reading:
        return ReadingByte(byte, at_us);
    case Step::Writing:
        return WritingByte(byte, at_us);
    case Step::Esn:
        return EsnByte(byte, at_us);
    case Step::EsnIndex:
        EsnIndexByte(byte, at_us);
        return true;
    }
    return false;
}

void Telephone::Command(std::uint8_t byte, std::int64_t at_us) {
    if (byte == key::kRelease) return;
    if (LeaveKey(byte)) {
        LeaveTestMode(at_us);
        return;
    }
    if (byte == command::kTypeQuery) {
        if (++type_queries_ == kTypeQueries) {
            type_queries_ = 0;
            Answer(TypeReply(), at_us);
        }
        return;
    }
    type_queries_ = 0;
    switch (byte) {
    case command::kSpeed:
        step_ = Step::SpeedKey;
        if (!faults_.no_echo) Answer({command::kSpeed}, at_us);
        break;
    case command::kReadArea:
    case command::kWriteArea:
        reading_ = byte == command::kReadArea;
        step_ = Step::AreaNumber;
        Answer({command::kAck}, at_us);
        break;
    case command::kEsn:
        step_ = Step::Esn;
        esn_next_ = 0;
        esn_answers_ = 0;
        EsnAnswer(command::kEsn, at_us);
        break;
    case command::kLeave:
        LeaveTestMode(at_us);
        break;
    default:
        break;  // 0xE0 ahead of a command, and whatever the telephone does not know
    }
}

bool Telephone::LeaveKey(std::uint8_t byte) {
    if (byte == kLeaveKeys[leave_keys_]) {
        if (++leave_keys_ < kLeaveKeys.size()) return false;
        leave_keys_ = 0;
        return true;
    }
    leave_keys_ = byte == kLeaveKeys[0] ? 1 : 0;
    return false;
}

std::vector<std::uint8_t> Telephone::TypeReply() const {
    if (!faults_.type_reply.empty()) return faults_.type_reply;
    const std::uint8_t type = faults_.other_type ? kOtherType : kSupportedType;
    return {type, type, type};
}

bool Telephone::SpeedKeyByte(std::uint8_t byte) {
    if (byte == key::kClear) return true;
    for (const SpeedStep& s : kSpeedSteps) {
        if (s.key != byte) continue;
        // The key came in at the old speed; what follows is at the new one.
        baud_ = s.baud;
        step_ = Step::SpeedConfirm;
        return true;
    }
    step_ = Step::Command;
    return false;
}

bool Telephone::SpeedConfirmByte(std::uint8_t byte, std::int64_t at_us) {
    if (byte == key::kClear) return true;
    step_ = Step::Command;
    if (byte != command::kSpeed) return false;
    std::vector<std::uint8_t> out;
    if (!faults_.no_echo) out.push_back(command::kSpeed);
    out.push_back(SpeedReply());
    Answer(out, at_us);
    return true;
}

std::uint8_t Telephone::SpeedReply() const {
    std::size_t i = 0;
    while (i + 1 < kSpeedSteps.size() && kSpeedSteps[i].baud != baud_) ++i;
    // Wrong on purpose: the reply of the next slower speed (the fastest for 600).
    if (faults_.wrong_speed_reply) i = (i + kSpeedSteps.size() - 1) % kSpeedSteps.size();
    return kSpeedSteps[i].reply;
}

bool Telephone::EsnByte(std::uint8_t byte, std::int64_t at_us) {
    switch (byte) {
    case key::kClear:
    case command::kEsnArm:
        return true;
    case command::kEsnFirstDigit:
        esn_next_ = 0;
        [[fallthrough]];
    case command::kEsnNextDigit:
        if (esn_next_ < kEsnDigits) EsnAnswer(EsnDigits(memory_.esn)[esn_next_++], at_us);
        return true;
    case command::kEsnByte:
        step_ = Step::EsnIndex;
        return true;
    case command::kEsnDone:
        step_ = Step::Command;
        return true;
    default:
        step_ = Step::Command;
        return false;
    }
}

void Telephone::EsnIndexByte(std::uint8_t byte, std::int64_t at_us) {
    step_ = Step::Esn;
    if (byte >= command::kEsnFirstIndex && byte <= kLastEsnIndex)
        EsnAnswer(memory_.esn[byte - command::kEsnFirstIndex], at_us);
}

void Telephone::EsnAnswer(std::uint8_t byte, std::int64_t at_us) {
    const int answer = ++esn_answers_;
    if (faults_.esn_silent_at == answer) return;
    std::vector<std::uint8_t> bytes;
    if (faults_.esn_stray_at == answer) bytes = faults_.esn_stray;
    bytes.push_back(byte);
    Answer(bytes, at_us);
}

}  // namespace etacs::sim
