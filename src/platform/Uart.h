#pragma once
// Registers, FIFOs and interrupt logic of an 8250-family UART, answering as
// the chips do. Characters take their time: one character time per byte at
// the divisor's speed and the framing's bit count, on the clock.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Clock.h"
#include "platform/EventSource.h"
#include "platform/IoDevice.h"
#include "platform/Pic.h"
#include "platform/SerialLine.h"
#include "platform/UartFifo.h"

namespace etacs::platform {

enum class UartModel : std::uint8_t { U8250B, U16450, U16550, U16550A };

class Uart final : public IoDevice, public EventSource {
public:
    // Pre: clock, pic and line outlive the UART. base is the first of its
    // eight ports; irq the line it drives through OUT2.
    Uart(UartModel model, std::uint16_t base, int irq, Clock& clock, Pic& pic, SerialLine& line);
    ~Uart() override;

    std::uint8_t ReadPort(std::uint16_t port) override;
    void WritePort(std::uint16_t port, std::uint8_t value) override;

    void AddPollFds(std::vector<pollfd>& fds) override;
    void Polled(std::span<const pollfd> fds) override;
    std::int64_t NextDueUs() const override;
    bool Service(std::int64_t now_us) override;

    // Gives the line back (program end); the next access opens it again.
    void ReleaseLine();

    std::uint16_t Base() const { return base_; }
    // The device the line leads to went away while the program used the
    // port, and has not come back.
    bool LineLost() const;
    // The time one character takes at the current divisor and framing.
    std::int64_t CharTimeUs() const;

private:
    // Lost: the device went away while the program used the port; the chip
    // works on without it.
    enum class LineState : std::uint8_t { Untouched, Open, Absent, Released, Lost };
    struct RxChar {
        std::uint8_t byte = 0;
        std::uint8_t errors = 0;  // LSR bits PE, FE and BI that come with it
    };

    bool Touch(std::int64_t now_us);
    bool OpenLine();
    void CloseLine();
    std::uint8_t ReadRegister(std::uint16_t offset);
    void WriteRegister(std::uint16_t offset, std::uint8_t value);
    std::uint8_t ReadRbr();
    std::uint8_t ReadIir();
    std::uint8_t ReadLsr();
    std::uint8_t ReadMsr();
    void WriteThr(std::uint8_t value);
    void WriteIer(std::uint8_t value);
    void WriteFcr(std::uint8_t value);
    void WriteLcr(std::uint8_t value);
    void WriteMcr(std::uint8_t value);
    void WriteDivisor(bool high, std::uint8_t value);

    void Advance(std::int64_t to_us);
    void StartTransmit(std::int64_t start_fine);
    void CompleteTransmit();
    void FlushTransmit();
    void PollReceive(std::int64_t at_us, bool on_schedule);
    void Accept(const RxChar& c, std::int64_t at_us);
    void LoadHeadErrors();
    void ClearReceiveFifo();
    void ClearTransmitFifo();
    void PollModemInputs();
    void SetModemInputBits(std::uint8_t bits);
    void SendSettings();
    void SendModemOutputs();
    void UpdateInterrupt();

    bool Loopback() const;
    bool ChipRuns() const;  // with a line or without one
    bool TransmitIdle() const;
    bool ReadyToRelease() const;
    bool RxDataReady() const;
    std::size_t FifoCapacity() const;
    std::int64_t CharTimeFine() const;
    std::int64_t TransmitDueUs() const;
    std::int64_t TimeoutDueUs() const;
    std::int64_t NextArrivalUs() const;
    std::int64_t ArrivalsDueUs() const;
    LineSettings CurrentSettings() const;

    UartModel model_;
    std::uint16_t base_;
    int irq_;
    Clock& clock_;
    Pic& pic_;
    SerialLine& line_;
    LineState state_ = LineState::Untouched;
    std::int64_t last_access_us_ = 0;
    std::int64_t retry_lost_us_ = 0;  // when a Lost line is looked for next
    std::int64_t now_us_ = 0;         // the time the model has advanced to

    // Registers as the program sees them. The divisor starts at 9600 baud so
    // that a line opened before the program sets one has a sane speed.
    std::uint8_t dll_ = 0x0C;
    std::uint8_t dlm_ = 0x00;
    std::uint16_t divisor_ = 0x0C;  // the last non-zero divisor: the speed in use
    std::uint8_t ier_ = 0;
    std::uint8_t iir_ = 0x01;
    std::uint8_t lcr_ = 0;
    std::uint8_t mcr_ = 0;
    std::uint8_t scr_ = 0;
    std::uint8_t lsr_errors_ = 0;  // OE, PE, FE, BI until the next LSR read
    std::uint8_t msr_inputs_ = 0;  // bits 7-4
    std::uint8_t msr_deltas_ = 0;  // bits 3-0
    bool fifo_enabled_ = false;
    std::size_t trigger_level_ = 1;

    // Times named *_fine are in 1/144 µs, exact for every divisor.

    // Receiver.
    UartFifo<RxChar> rx_fifo_;
    std::uint8_t rbr_last_ = 0;
    bool fifo_error_ = false;
    bool timeout_pending_ = false;
    std::int64_t rx_activity_us_ = 0;
    std::int64_t rx_ready_fine_ = 0;  // earliest end of the next character
    std::int64_t rx_poll_us_ = kNever;
    // The line holds a character the full FIFO had no room for.
    bool rx_held_ = false;

    // Transmitter.
    UartFifo<std::uint8_t> tx_fifo_;
    bool tsr_busy_ = false;
    std::uint8_t tsr_byte_ = 0;
    std::int64_t tsr_done_fine_ = 0;
    std::int64_t break_start_us_ = 0;

    // Interrupts and the line side.
    bool thre_pending_ = false;
    bool irq_level_ = false;
    bool visible_ = false;  // something the program could notice since Service began
    std::optional<LineSettings> sent_settings_;
    std::optional<ModemOutputs> sent_outputs_;
};

}  // namespace etacs::platform
