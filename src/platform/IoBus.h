#pragma once
// Port I/O, interrupt vectors, the processor's interrupt flag and the
// delivery of interrupts. Interrupts are delivered only at a platform entry
// (a port access, a tick read, a key poll, a delay, re-enabling interrupts),
// only while the flag is set, and only what the controllers let through.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/IoDevice.h"
#include "platform/Pic.h"

namespace etacs::platform {

// An interrupt vector as the vector table holds it: segment:offset.
using FarPointer = std::uint32_t;

// The timer's hardware interrupt (IRQ 0), and the user hook that the BIOS's
// own timer handler calls at every tick.
inline constexpr std::uint8_t kTimerVector = 0x08;
inline constexpr std::uint8_t kUserTimerVector = 0x1C;

class IoBus {
public:
    using Handler = std::function<void()>;

    // entry is the platform entry, run before every port access; activity
    // is told of every access except a read that repeats the previous one
    // (a polling loop), so that only polling lets the machine fall idle.
    explicit IoBus(std::function<void()> entry, std::function<void()> activity = {});

    // Ports base..base+count-1 answer through dev (which gets the full port
    // number). The controllers are attached at 0x20/0x21/0xA0/0xA1.
    void Attach(std::uint16_t base, std::uint16_t count, IoDevice& dev);
    void Detach(IoDevice& dev);

    std::uint8_t In(std::uint16_t port);  // 0xFF where no device answers
    void Out(std::uint16_t port, std::uint8_t value);

    FarPointer GetVector(std::uint8_t vector) const;
    void SetVector(std::uint8_t vector, FarPointer address);
    // The vector still points into the BIOS (never set, or put back).
    bool IsBiosVector(std::uint8_t vector) const;
    // Program code that serves as an interrupt handler gets an address.
    FarPointer RegisterHandler(Handler handler);
    void UnregisterHandler(FarPointer address);

    // Clears the flag; returns its previous state for RestoreInterrupts.
    bool DisableInterrupts();
    void RestoreInterrupts(bool previous);
    // Sets the flag; an entry, so pending interrupts are delivered.
    void EnableInterrupts();

    Pic& Controllers() { return pic_; }

    // Runs the handlers of every deliverable interrupt; called at entries.
    void DeliverPending();

    // For tests: how often each vector's handler ran, and how often an
    // interrupt would have been delivered but the flag was cleared.
    int HandlerRuns(std::uint8_t vector) const;
    int HeldBackByFlag() const { return held_back_; }
    // A handler running with the flag cleared, or inside another handler,
    // would be a fault of this model; counted so tests can insist on 0.
    int FaultyDeliveries() const { return faulty_; }

private:
    struct Range {
        std::uint16_t base;
        std::uint16_t count;
        IoDevice* dev;
    };
    IoDevice* Find(std::uint16_t port) const;
    void RunVector(std::uint8_t vector);
    void RunUserTimer();

    std::function<void()> entry_;
    std::function<void()> activity_;
    std::uint16_t last_read_port_ = 0;
    int last_read_value_ = -1;
    Pic pic_;
    std::vector<Range> ranges_;
    FarPointer vectors_[256];
    std::map<FarPointer, Handler> handlers_;
    FarPointer next_handler_ = 0x1000'0000;
    std::map<std::uint8_t, int> runs_;
    bool interrupts_enabled_ = true;
    bool in_handler_ = false;
    int held_back_ = 0;
    int faulty_ = 0;
};

}  // namespace etacs::platform
