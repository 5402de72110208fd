#pragma once
// The PC/AT pair of 8259 interrupt controllers: master at 0x20/0x21
// (vectors 0x08-0x0F), slave at 0xA0/0xA1 (vectors 0x70-0x77) cascaded on
// the master's IRQ 2. Edge-triggered, as the AT's are.

#include <cstdint>
#include <optional>

#include "platform/IoDevice.h"

namespace etacs::platform {

class Pic final : public IoDevice {
public:
    Pic();

    // A device's interrupt line, IRQ 0..15. A rising edge is a request; a
    // line that falls before the request is acknowledged takes it back.
    void SetLine(int irq, bool high);

    // The highest-priority request that may be delivered now: unmasked, and
    // no request of equal or higher priority in service.
    std::optional<int> Deliverable() const;
    // Marks irq in service and returns its vector. Pre: Deliverable() == irq.
    std::uint8_t Acknowledge(int irq);

    // Ports 0x20, 0x21, 0xA0, 0xA1 (offset is the full port number).
    std::uint8_t ReadPort(std::uint16_t port) override;
    void WritePort(std::uint16_t port, std::uint8_t value) override;

    // For tests.
    std::uint8_t Irr(bool slave) const { return chip_[slave].irr; }
    std::uint8_t Isr(bool slave) const { return chip_[slave].isr; }
    std::uint8_t Imr(bool slave) const { return chip_[slave].imr; }

private:
    struct Chip {
        std::uint8_t irr = 0;
        std::uint8_t isr = 0;
        std::uint8_t imr = 0;
        std::uint8_t vector_base = 0;
        std::uint8_t lines = 0;  // current level of each input
        bool read_isr = false;
        int init_step = 0;       // 0: running; 1..3 expecting ICW2..ICW4
        bool expect_icw4 = false;
    };
    static std::optional<int> Highest(const Chip& chip, int limit_priority);
    void Write(Chip& chip, bool data_port, std::uint8_t value);
    void UpdateCascade();

    Chip chip_[2];
};

}  // namespace etacs::platform
