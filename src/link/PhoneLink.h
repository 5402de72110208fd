#pragma once
// Owns the one serial port through which the program talks to the
// telephone. Every operation is safe when no port is open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/EventSource.h"
#include "serial/ComPort.h"
#include "serial/UartDriver.h"

namespace etacs::link {

class PhoneLink {
public:
    static constexpr std::uint16_t kReceiveBuffer = 4000;
    static constexpr std::uint16_t kTransmitBuffer = 2000;

    explicit PhoneLink(serial::UartDriver& driver) : driver_(driver) {}
    virtual ~PhoneLink();
    PhoneLink(const PhoneLink&) = delete;
    PhoneLink& operator=(const PhoneLink&) = delete;

    // port 1 is COM1, 2 is COM2. False: nothing was opened, and AsyncStatus
    // says why.
    bool OpenPort(std::uint16_t port, std::uint32_t baud);
    void ClosePort();
    // A byte that does not fit into a full transmit buffer is lost.
    void SendByte(std::uint8_t b);
    // False when no port is open or nothing is waiting. Line errors and
    // lost bytes reported with the byte are not passed on. Takes what comes
    // during a pause too, as a wait that polls the handset would.
    bool ReceiveByte(std::uint8_t& b);
    // Bytes ReceiveByte has given since the link was made, wrapping.
    std::uint32_t BytesReceived() const { return bytes_received_; }
    void SetPortSpeed(std::uint32_t baud);

    // One step of what the telephone is owed after an exchange: let `ticks`
    // tick changes pass, then send `bytes`.
    struct ClosingStep {
        std::uint16_t ticks = 0;
        std::vector<std::uint8_t> bytes;
    };
    // What the telephone is owed before the link is used again: the steps
    // in order, the first counted from now, each from the end of the one
    // before, then the port set to baud_after, if given. It runs on the
    // clock while the program goes on, so a result can show before it;
    // whatever uses the link next (a byte sent, a speed set, the port
    // opened or closed) first waits for what remains of it.
    void DeferClosing(std::vector<ClosingStep> steps, std::optional<std::uint32_t> baud_after);
    // Waits for what remains of a deferred closing, if any.
    void FinishPause();
    bool PausePending() const { return pause_.Pending(); }

    serial::ComPort* Port() const { return port_.get(); }
    // The speed the open port was last set to; 0 while none is open.
    std::uint32_t PortSpeed() const { return port_ ? speed_ : 0; }
    // Called after the port was opened (or failed to open), closed or set
    // to another speed, a deferred return to rest included: where the
    // status line learns of it. Empty: nothing is called.
    std::function<void()> LinkChanged;

protected:
    serial::UartDriver& driver_;

private:
    // The deferred closing as a source of the PC's idle loop, so that each
    // step ends on time however the program waits meanwhile.
    struct Pause final : platform::EventSource {
        explicit Pause(PhoneLink& link) : link(link) {}
        std::int64_t NextDueUs() const override { return Pending() ? until_us : platform::kNever; }
        bool Service(std::int64_t now_us) override;
        bool Pending() const { return next < steps.size(); }
        PhoneLink& link;
        // Invariant while pending: steps[next] ends at until_us.
        std::vector<ClosingStep> steps;
        std::size_t next = 0;
        std::int64_t until_us = 0;
        std::optional<std::uint32_t> baud_after;
    };
    // The step due now is over: its bytes go out, the next step begins.
    void EndStep(std::int64_t now_us);
    void EndPause();
    void NoteLinkChange() {
        if (LinkChanged) LinkChanged();
    }

    std::unique_ptr<serial::ComPort> port_;
    std::uint32_t speed_ = 0;
    Pause pause_{*this};
    std::uint32_t bytes_received_ = 0;
};

}  // namespace etacs::link
