#pragma once
// The PC's serial ports: a UART at COM1 (0x3F8, IRQ 4) and COM2 (0x2F8,
// IRQ 3) whose cable is chosen by ETACS_COM1 / ETACS_COM2. "none" leaves the
// address empty, so nothing answers there.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/LineSelection.h"
#include "platform/Pc.h"
#include "platform/TraceWriter.h"
#include "platform/Uart.h"

namespace etacs::platform {

class SerialCards {
public:
    using Getenv = std::function<const char*(const char*)>;

    // Pre: pc, and trace when given, outlive the cards. With a trace,
    // every line writes what crosses it there.
    SerialCards(Pc& pc, const SimLineMaker& sim, Getenv getenv,
                UartModel model = UartModel::U16550A, TraceWriter* trace = nullptr);
    ~SerialCards();
    SerialCards(const SerialCards&) = delete;
    SerialCards& operator=(const SerialCards&) = delete;

    // Gives every device back with its settings restored (program end).
    void ReleaseLines();
    // Why a device could not be used, one line each, for the technician.
    std::vector<std::string> Failures() const;
    // Why COMcom's device could not be used; empty when it could.
    std::string Failure(int com) const;
    // COMcom's device, why it could not be used and whether it went away.
    Pc::PortReport Report(int com) const;

    // For tests: the UART at COMcom, or null.
    Uart* At(int com) const;

private:
    struct Card {
        std::string device;
        std::unique_ptr<SerialLine> line;
        std::unique_ptr<Uart> uart;
    };
    Pc& pc_;
    std::vector<Card> cards_;
};

}  // namespace etacs::platform
