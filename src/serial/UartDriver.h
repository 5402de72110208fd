#pragma once
// Interrupt-driven driver for the 8250-family UARTs on COM1-COM8: port
// records with ring buffers, type detection, line programming, modem lines,
// the four interrupt entries, and putting the UART back as it was found.

#include <array>
#include <cstdint>

#include "platform/IoBus.h"
#include "platform/Pc.h"
#include "serial/PortRecord.h"

namespace etacs::serial {

enum class UartKind : std::uint8_t { None = 0, U8250B = 1, U16450 = 2, U16550 = 3, U16550A = 4 };
const char* UartTypeName(UartKind kind);
const char* ParityName(std::uint8_t parity);

struct PortInfo {
    std::uint16_t Base;
    std::uint8_t Irq;
    std::uint8_t Vector;
};

// The interrupt vector kept in bytes 8-11 of a saved register image.
platform::FarPointer SavedVector(const SavedRegisters& image);

class UartDriver {
public:
    static constexpr std::size_t kPorts = 8;  // COM1-COM8
    static constexpr std::size_t kSlots = 32;
    static constexpr std::size_t kEntries = 4;

    // The driver's start: the port table and the interrupt entries.
    explicit UartDriver(platform::Pc& pc);
    ~UartDriver();
    UartDriver(const UartDriver&) = delete;
    UartDriver& operator=(const UartDriver&) = delete;

    // The serial layer's start: clears the port table and registers the
    // exit step that closes every port still open.
    void StartSerialLayer(platform::ExitChain& exits);
    // The driver's own exit step, which only unlinks itself.
    void StartDriver(platform::ExitChain& exits);
    // The serial layer's exit step.
    void CloseAllPorts();

    void OpenUart(PortRecord*& record, std::uint8_t index, std::uint32_t baud, std::uint8_t parity,
                  std::uint8_t data_bits, std::uint8_t stop_bits, std::uint16_t in_size,
                  std::uint16_t out_size, std::uint16_t options);
    void CloseUart(PortRecord*& record);
    bool IsOpen(const PortRecord* record) const;

    void SetLine(PortRecord& p, std::uint32_t baud, std::uint8_t parity, std::uint8_t data_bits,
                 std::uint8_t stop_bits);
    void GetLine(PortRecord& p, std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& data_bits,
                 std::uint8_t& stop_bits, bool from_hardware);
    void SetModemControl(PortRecord& p, bool dtr, bool rts);
    void GetModemControl(PortRecord& p, bool& dtr, bool& rts);
    void GetChar(PortRecord& p, std::uint8_t& b);
    void PeekChar(PortRecord& p, std::uint8_t& b, std::uint16_t position);
    void PutChar(PortRecord& p, std::uint8_t b);
    void StartTransmitter(PortRecord& p);
    bool CharReady(const PortRecord& p) const { return p.InCount > 0; }
    bool TransmitReady(PortRecord& p);
    void SendBreak(PortRecord& p);
    void Activate(PortRecord& p, bool install_handler);
    void Deactivate(PortRecord& p, bool restore_vector);
    void SaveUart(PortRecord& p, SavedRegisters& image);
    void RestoreUart(PortRecord& p, const SavedRegisters& image);
    void GotError(PortRecord& p, std::uint16_t code);
    void FlushInput(PortRecord& p);
    void FlushOutput(PortRecord& p);
    std::uint16_t InBufferUsed(const PortRecord& p) const { return p.InCount; }
    std::uint16_t OutBufferUsed(const PortRecord& p) const { return p.OutCount; }
    std::uint16_t InBufferFree(const PortRecord& p) const { return p.InSize - p.InCount; }
    std::uint16_t OutBufferFree(const PortRecord& p) const { return p.OutSize - p.OutCount; }

    UartKind UartType(std::uint16_t base, bool presence_test);
    void SetFifo(std::uint16_t base, bool on, std::uint8_t level);
    void SetPortInfo(std::uint8_t index, std::uint16_t base, std::uint8_t irq, std::uint8_t vector);
    const PortInfo& TableRow(std::uint8_t index) const { return port_info_[index]; }

    platform::IoBus& Bus() { return bus_; }
    platform::Pc& Machine() { return pc_; }

    // 0: COM3/COM4 always on set A; 1: always set B; 2: set A on a
    // PS/2-class machine, else set B.
    std::uint8_t Com34Mode = 2;
    std::array<PortRecord*, kSlots> PortTable{};
    std::array<bool, kEntries> HandlerInUse{};

private:
    std::uint8_t In(std::uint16_t port) { return bus_.In(port); }
    void Out(std::uint16_t port, std::uint8_t value) { bus_.Out(port, value); }
    bool Present(std::uint16_t base);
    bool WaitLsr(std::uint16_t base, std::uint8_t bits);
    void ApplyCom34Mode(std::uint8_t index);
    // The parts of OpenUart, each false with AsyncStatus set when it fails.
    bool AllocateRecord(PortRecord*& record, std::uint16_t in_size, std::uint16_t out_size);
    bool FindUart(PortRecord& p, std::uint8_t index);
    bool TakeSlot(PortRecord& p);
    bool SetUpLine(PortRecord& p, std::uint32_t baud, std::uint8_t parity, std::uint8_t data_bits,
                   std::uint8_t stop_bits);
    void GiveBack(PortRecord*& record);
    void FreeAll(PortRecord*& record);
    void DiscardPending(std::uint16_t base);
    void Interrupt(std::size_t entry);
    void Receive(PortRecord& p, bool fifo);
    void Store(PortRecord& p, std::uint8_t b);
    void TransmitNext(PortRecord& p);
    void WriteVector(std::uint16_t base, const SavedRegisters& image);
    void MaskIrq(std::uint8_t irq, bool masked);

    platform::Pc& pc_;
    platform::IoBus& bus_;
    std::array<PortInfo, kPorts> port_info_;
    std::array<platform::FarPointer, kEntries> entry_address_{};
    int exit_handle_ = 0;
    int driver_exit_handle_ = 0;
    platform::ExitChain* exits_ = nullptr;
};

}  // namespace etacs::serial
