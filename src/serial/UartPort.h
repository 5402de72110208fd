#pragma once
// A ComPort on an interrupt-driven PC UART: slots 0-22 through the driver.

#include <memory>

#include "serial/ComPort.h"
#include "serial/UartDriver.h"

namespace etacs::serial {

class UartPort final : public ComPort {
public:
    using NotifyProc = void (*)(std::uint16_t, std::uint16_t, std::uint16_t);

    // The port opened, or nil with AsyncStatus telling why (everything the
    // attempt took is released).
    static std::unique_ptr<UartPort> Create(UartDriver& driver, std::uint8_t port_index,
                                            std::uint32_t baud, std::uint8_t parity,
                                            std::uint8_t data_bits, std::uint8_t stop_bits,
                                            std::uint16_t in_size, std::uint16_t out_size,
                                            std::uint16_t options);
    ~UartPort() override;

    void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t data_bits,
                 std::uint8_t stop_bits) override;
    void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& data_bits,
                 std::uint8_t& stop_bits, bool from_hardware) override;
    void SetModemControl(bool dtr, bool rts) override;
    void GetModemControl(bool& dtr, bool& rts) override;
    void GetChar(std::uint8_t& b) override;
    void PeekChar(std::uint8_t& b, std::uint16_t position) override;
    void PutChar(std::uint8_t b) override;
    void StartTransmitter() override;
    bool CharReady() override;
    bool TransmitReady() override;
    void SendBreak() override;
    void Activate(bool install_handler) override;
    void Deactivate(bool restore_vector) override;
    void SaveUart(SavedRegisters& image) override;
    void RestoreUart(const SavedRegisters& image) override;
    void GotError(std::uint16_t code) override;
    void FlushInput() override;
    void FlushOutput() override;
    std::uint16_t InBufferUsed() override;
    std::uint16_t OutBufferUsed() override;
    std::uint16_t InBufferFree() override;
    std::uint16_t OutBufferFree() override;

    std::uint8_t PortIndex = 0;
    NotifyProc Notify = nullptr;  // set to a procedure that does nothing; nothing calls it

private:
    explicit UartPort(UartDriver& driver);
    // Nil once the port is closed, also by the serial layer's exit step.
    PortRecord* Live();

    UartDriver& driver_;
};

}  // namespace etacs::serial
