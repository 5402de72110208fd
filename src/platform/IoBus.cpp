#include "platform/IoBus.h"

#include <algorithm>

namespace etacs::platform {

namespace {
// The BIOS's own handlers: a hardware interrupt that nobody claimed only
// gets its end of interrupt, so a stray request cannot block the controller.
constexpr FarPointer kBiosSegment = 0xF000'0000;
constexpr std::uint8_t kNonSpecificEoi = 0x20;
bool IsBiosDefault(FarPointer p) {
    return (p & 0xFFFF'0000) == kBiosSegment;
}
bool IsMasterIrqVector(std::uint8_t v) {
    return v >= 0x08 && v <= 0x0F;
}
bool IsSlaveIrqVector(std::uint8_t v) {
    return v >= 0x70 && v <= 0x77;
}
}  // namespace

IoBus::IoBus(std::function<void()> entry, std::function<void()> activity)
    : entry_(std::move(entry)), activity_(std::move(activity)) {
    for (int v = 0; v < 256; ++v) vectors_[v] = kBiosSegment | static_cast<FarPointer>(v);
    Attach(0x20, 2, pic_);
    Attach(0xA0, 2, pic_);
}

void IoBus::Attach(std::uint16_t base, std::uint16_t count, IoDevice& dev) {
    ranges_.push_back({base, count, &dev});
}

void IoBus::Detach(IoDevice& dev) {
    std::erase_if(ranges_, [&](const Range& r) { return r.dev == &dev; });
}

IoDevice* IoBus::Find(std::uint16_t port) const {
    for (const Range& r : ranges_)
        if (port >= r.base && port < r.base + r.count) return r.dev;
    return nullptr;
}

std::uint8_t IoBus::In(std::uint16_t port) {
    if (entry_) entry_();
    IoDevice* dev = Find(port);
    const std::uint8_t value = dev ? dev->ReadPort(port) : 0xFF;  // the ISA bus floats
    if (port != last_read_port_ || value != last_read_value_) {
        last_read_port_ = port;
        last_read_value_ = value;
        if (activity_) activity_();
    }
    return value;
}

void IoBus::Out(std::uint16_t port, std::uint8_t value) {
    if (entry_) entry_();
    if (IoDevice* dev = Find(port)) dev->WritePort(port, value);
    last_read_value_ = -1;
    if (activity_) activity_();
}

FarPointer IoBus::GetVector(std::uint8_t vector) const {
    return vectors_[vector];
}

void IoBus::SetVector(std::uint8_t vector, FarPointer address) {
    vectors_[vector] = address;
}

bool IoBus::IsBiosVector(std::uint8_t vector) const {
    return IsBiosDefault(vectors_[vector]);
}

FarPointer IoBus::RegisterHandler(Handler handler) {
    const FarPointer address = next_handler_;
    next_handler_ += 0x10;
    handlers_[address] = std::move(handler);
    return address;
}

void IoBus::UnregisterHandler(FarPointer address) {
    handlers_.erase(address);
}

bool IoBus::DisableInterrupts() {
    const bool previous = interrupts_enabled_;
    interrupts_enabled_ = false;
    return previous;
}

void IoBus::RestoreInterrupts(bool previous) {
    if (previous)
        EnableInterrupts();
    else
        interrupts_enabled_ = false;
}

void IoBus::EnableInterrupts() {
    interrupts_enabled_ = true;
    if (entry_) entry_();
    DeliverPending();
}

void IoBus::DeliverPending() {
    // A handler runs with the flag cleared and returns with it set again,
    // as an interrupt gate and IRET do; nothing is delivered inside it.
    if (in_handler_) return;
    while (const auto irq = pic_.Deliverable()) {
        if (!interrupts_enabled_) {
            ++held_back_;
            return;
        }
        const std::uint8_t vector = pic_.Acknowledge(*irq);
        RunVector(vector);
    }
}

void IoBus::RunVector(std::uint8_t vector) {
    if (!interrupts_enabled_ || in_handler_) ++faulty_;
    const bool saved = interrupts_enabled_;
    interrupts_enabled_ = false;
    in_handler_ = true;
    ++runs_[vector];
    const FarPointer address = vectors_[vector];
    const auto it = handlers_.find(address);
    if (it != handlers_.end() && it->second) {
        it->second();
    } else if (IsBiosDefault(address) || it == handlers_.end()) {
        if (vector == kTimerVector) RunUserTimer();
        if (IsSlaveIrqVector(vector)) pic_.WritePort(0xA0, kNonSpecificEoi);
        if (IsSlaveIrqVector(vector) || IsMasterIrqVector(vector))
            pic_.WritePort(0x20, kNonSpecificEoi);
    }
    in_handler_ = false;
    interrupts_enabled_ = saved;
}

void IoBus::RunUserTimer() {
    ++runs_[kUserTimerVector];
    const auto it = handlers_.find(vectors_[kUserTimerVector]);
    if (it != handlers_.end() && it->second) it->second();
}

int IoBus::HandlerRuns(std::uint8_t vector) const {
    const auto it = runs_.find(vector);
    return it == runs_.end() ? 0 : it->second;
}

}  // namespace etacs::platform
