#pragma once
// The simulated telephone at the far end of the cable: what it sends in
// answer to the PC's bytes, and when. Nothing runs by itself; every call
// brings the time, in microseconds, and time never goes back. A byte takes
// ten bit times at the telephone's own speed (8N1), bytes go out back to
// back, and answers start a short latency after the byte that asked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/EventSource.h"
#include "sim/AreaWriter.h"
#include "sim/Faults.h"
#include "sim/FrameParser.h"
#include "sim/Handset.h"
#include "sim/Memory.h"
#include "sim/OutputQueue.h"

namespace etacs::sim {

class Telephone {
public:
    using Output = OutputByte;
    using Trace = std::function<void(bool from_pc, std::uint8_t byte, std::int64_t at_us)>;

    static constexpr std::uint32_t kStartBaud = 600;
    static constexpr std::int64_t kAnswerLatencyUs = 2'000;
    static constexpr std::int64_t kTrafficPeriodUs = 3'000'000;
    static constexpr std::int64_t kTransferTimeoutUs = 2'000'000;

    explicit Telephone(Memory memory = DefaultMemory(), Faults faults = {});

    // The cable was plugged in: the telephone shows its idle display at
    // 600 baud. Calling again while on does nothing.
    void PowerUp(std::int64_t now_us);
    // The cable was pulled: whatever was on its way out is lost, and the
    // next PowerUp starts afresh. Memory and fault switches stay.
    void PowerDown();
    bool IsOn() const { return mode_ != Mode::Off; }

    // A byte from the PC has completely arrived at now_us, as the
    // telephone's receiver heard it (garbled already if the speeds differ).
    void ReceiveFromPc(std::uint8_t byte, std::int64_t now_us);
    // Runs the timed events up to now_us.
    void Advance(std::int64_t now_us);
    // The earliest time anything new happens: a timed event, or the end of
    // the next byte on its way out; platform::kNever when nothing will.
    // Invariant: after Advance(t) and taking every byte that ended by t,
    // this is later than t.
    std::int64_t NextDueUs() const;
    // The same without the bytes on their way out: when the telephone next
    // acts by itself (its display, a transfer's time-out).
    std::int64_t NextEventUs() const;
    // When the telephone next acts by itself in a way Pending does not
    // show already: a transfer's time-out, or a display change it cannot
    // foresee.
    std::int64_t NextUnforeseenUs() const;
    // The i-th byte on its way out, oldest first, and after them those of
    // the next display change when that is the next thing the telephone
    // does: what TakeOutput gives in time, unless the telephone powers down
    // or hears from the PC first.
    std::optional<Output> Pending(std::size_t i) const;
    // The oldest byte sent whose last bit is on the line by now_us.
    std::optional<Output> TakeOutput(std::int64_t now_us);

    std::uint32_t Baud() const { return baud_; }
    bool InTestMode() const { return mode_ == Mode::Test; }
    const Memory& Mem() const { return memory_; }
    Memory& Mem() { return memory_; }
    Faults& FaultSwitches() { return faults_; }
    const Faults& FaultSwitches() const { return faults_; }
    // Called for every byte on the line: the PC's as it arrives, the
    // telephone's as it is taken.
    void SetTrace(Trace trace) { trace_ = std::move(trace); }
    // The number dialled on the handset.
    const std::string& DialledNumber() const { return handset_.Number(); }

private:
    enum class Mode : std::uint8_t { Off, Idle, Test };
    // Where a test-mode exchange stands.
    enum class Step : std::uint8_t {
        Command,       // waiting for a command
        SpeedKey,      // speed command echoed, the key comes next
        SpeedConfirm,  // running at the new speed, the command comes again
        AreaNumber,    // read or write acknowledged, the area comes next
        Reading,       // a frame sent, its acknowledgement comes next
        Writing,       // frames come
        Esn,           // the ESN digits and bytes are asked for
        EsnIndex,      // which ESN byte comes next
    };

    // Telephone.cpp: time, output and the handset outside test mode.
    void Emit(std::span<const std::uint8_t> bytes, std::int64_t ready_us);
    bool TrafficForeseen() const;
    void Answer(std::span<const std::uint8_t> bytes, std::int64_t arrived_us);
    void Answer(std::initializer_list<std::uint8_t> bytes, std::int64_t arrived_us);
    void EnterService(std::int64_t at_us);
    void IdleByte(std::uint8_t byte, std::int64_t at_us);
    void RunTraffic(std::int64_t due_us, std::int64_t now_us);

    // TelephoneTestMode.cpp
    void EnterTestMode(std::int64_t at_us);
    void LeaveTestMode(std::int64_t at_us);
    void TestByte(std::uint8_t byte, std::int64_t at_us);
    bool StepByte(std::uint8_t byte, std::int64_t at_us);
    void Command(std::uint8_t byte, std::int64_t at_us);
    bool LeaveKey(std::uint8_t byte);
    bool SpeedKeyByte(std::uint8_t byte);
    bool SpeedConfirmByte(std::uint8_t byte, std::int64_t at_us);
    std::uint8_t SpeedReply() const;
    bool EsnByte(std::uint8_t byte, std::int64_t at_us);
    void EsnIndexByte(std::uint8_t byte, std::int64_t at_us);
    // One answer of the ESN exchange, unless a fault keeps it back.
    void EsnAnswer(std::uint8_t byte, std::int64_t at_us);
    std::vector<std::uint8_t> TypeReply() const;

    // TelephoneTransfer.cpp
    void StartTransfer(std::uint8_t area_number, std::int64_t at_us);
    void SendNextFrame(std::int64_t at_us);
    bool ReadingByte(std::uint8_t byte, std::int64_t at_us);
    bool WritingByte(std::uint8_t byte, std::int64_t at_us);
    void TransferTimedOut();
    void EndTransfer();

    Memory memory_;
    Faults faults_;
    Handset handset_;
    OutputQueue out_;
    Trace trace_;
    Mode mode_ = Mode::Off;
    Step step_ = Step::Command;
    std::uint32_t baud_ = kStartBaud;
    std::int64_t now_us_ = 0;
    std::int64_t traffic_due_us_ = platform::kNever;
    std::int64_t transfer_due_us_ = platform::kNever;

    int entry_keys_ = 0;          // 0xDF in a row
    int type_queries_ = 0;        // 0xAB in a row
    std::size_t leave_keys_ = 0;  // how much of * 9 9 # # has come
    std::size_t esn_next_ = 0;    // the ESN digit asked for next
    int esn_answers_ = 0;         // answers of this ESN exchange so far

    bool reading_ = false;  // the area number that comes is for a read
    bool nibbles_ = true;
    std::vector<std::vector<std::uint8_t>> blocks_;  // a read's frames, as data
    std::size_t next_block_ = 0;
    FrameParser parser_{true};
    AreaWriter writer_;
    int frames_in_ = 0;  // frames of this write so far
};

}  // namespace etacs::sim
