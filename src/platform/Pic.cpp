#include "platform/Pic.h"

namespace etacs::platform {

namespace {
constexpr int kCascadeIrq = 2;
constexpr std::uint8_t kNonSpecificEoi = 0x20;
}  // namespace

Pic::Pic() {
    chip_[0].vector_base = 0x08;
    chip_[1].vector_base = 0x70;
    // As an AT BIOS leaves them: timer, keyboard and the cascade open.
    chip_[0].imr = 0xB8;
    chip_[1].imr = 0x9D;
}

void Pic::SetLine(int irq, bool high) {
    if (irq < 0 || irq > 15) return;
    Chip& chip = chip_[irq >= 8];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (irq & 7));
    const bool was_high = chip.lines & bit;
    if (high && !was_high) chip.irr |= bit;
    // The request latch follows the line until acknowledged: a line that
    // falls first takes its request back.
    if (!high && was_high) chip.irr &= static_cast<std::uint8_t>(~bit);
    chip.lines = high ? (chip.lines | bit) : (chip.lines & ~bit);
    if (irq >= 8) UpdateCascade();
}

void Pic::UpdateCascade() {
    // The slave's output is the master's IRQ 2 input: high while the slave
    // has a request it would pass on.
    const bool slave_wants = Highest(chip_[1], 8).has_value();
    SetLine(kCascadeIrq, slave_wants);
}

// Priority order on one chip is 0..7. A request is blocked by any in-service
// bit of equal or higher priority.
std::optional<int> Pic::Highest(const Chip& chip, int /*limit_priority*/) {
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        if (chip.isr & bit) return std::nullopt;
        if ((chip.irr & bit) && !(chip.imr & bit)) return i;
    }
    return std::nullopt;
}

std::optional<int> Pic::Deliverable() const {
    const auto master = Highest(chip_[0], 8);
    if (!master) return std::nullopt;
    if (*master != kCascadeIrq) return master;
    const auto slave = Highest(chip_[1], 8);
    if (!slave) return std::nullopt;
    return 8 + *slave;
}

std::uint8_t Pic::Acknowledge(int irq) {
    if (irq >= 8) {
        Chip& slave = chip_[1];
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << (irq - 8));
        slave.irr &= static_cast<std::uint8_t>(~bit);
        slave.isr |= bit;
        chip_[0].irr &= static_cast<std::uint8_t>(~(1u << kCascadeIrq));
        chip_[0].isr |= static_cast<std::uint8_t>(1u << kCascadeIrq);
        return static_cast<std::uint8_t>(slave.vector_base + (irq - 8));
    }
    Chip& master = chip_[0];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << irq);
    master.irr &= static_cast<std::uint8_t>(~bit);
    master.isr |= bit;
    return static_cast<std::uint8_t>(master.vector_base + irq);
}

std::uint8_t Pic::ReadPort(std::uint16_t port) {
    const Chip& chip = chip_[port >= 0xA0];
    if (port & 1) return chip.imr;
    return chip.read_isr ? chip.isr : chip.irr;
}

void Pic::WritePort(std::uint16_t port, std::uint8_t value) {
    const bool slave = port >= 0xA0;
    Write(chip_[slave], port & 1, value);
    if (slave) UpdateCascade();
}

void Pic::Write(Chip& chip, bool data_port, std::uint8_t value) {
    if (data_port) {
        switch (chip.init_step) {
        case 1:  // ICW2: vector base
            chip.vector_base = value & 0xF8;
            chip.init_step = 2;
            return;
        case 2:  // ICW3: cascade wiring, fixed on the AT
            chip.init_step = chip.expect_icw4 ? 3 : 0;
            return;
        case 3:  // ICW4: 8086 mode, nothing else modelled
            chip.init_step = 0;
            return;
        default:
            chip.imr = value;
            return;
        }
    }
    if (value & 0x10) {  // ICW1 starts an initialisation
        chip.init_step = 1;
        chip.expect_icw4 = value & 0x01;
        chip.imr = 0;
        chip.isr = 0;
        chip.read_isr = false;
        return;
    }
    if (value & 0x08) {  // OCW3
        if (value & 0x02) chip.read_isr = value & 0x01;
        return;
    }
    // OCW2: end of interrupt.
    if (value == kNonSpecificEoi) {
        for (int i = 0; i < 8; ++i) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
            if (chip.isr & bit) {
                chip.isr &= static_cast<std::uint8_t>(~bit);
                break;
            }
        }
    } else if ((value & 0xE0) == 0x60) {  // specific EOI
        chip.isr &= static_cast<std::uint8_t>(~(1u << (value & 7)));
    }
    // A line still high after its end of interrupt asks nothing more until
    // it falls and rises again: edge-triggered.
}

}  // namespace etacs::platform
