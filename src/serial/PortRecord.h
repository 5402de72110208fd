#pragma once
// One open port's record, shared between the program and the interrupt
// handler. Receive side: the handler writes InHead and raises InCount and
// Lost; the program moves InTail and lowers InCount. Transmit side the other
// way round. Positions are offsets into the buffers, so no pointer can ever
// leave them.

#include <array>
#include <cstdint>
#include <functional>

namespace etacs::serial {

namespace option {
inline constexpr std::uint16_t PartialRead = 0x01;     // a string read need not be waiting whole
inline constexpr std::uint16_t KeepTerminator = 0x02;
inline constexpr std::uint16_t SendWhatFits = 0x04;    // no room check before a string or block
inline constexpr std::uint16_t CaseFold = 0x08;        // terminator letters match either case
inline constexpr std::uint16_t RestoreAtClose = 0x10;  // registers, FIFO state and vector
inline constexpr std::uint16_t DropLinesAtClose = 0x20;
inline constexpr std::uint16_t RaiseLinesAtOpen = 0x40;
inline constexpr std::uint16_t SecondController = 0x1000;  // the driver's own mark
inline constexpr std::uint16_t Default = 0x0077;
}  // namespace option

// The UART as found at open: byte 1 IER, 2 MCR, 3 LCR, 4-5 divisor, 6 IIR
// (FIFO state, 16550A only), 8-11 the interrupt vector.
using SavedRegisters = std::array<std::uint8_t, 12>;

struct PortRecord;
using CloseRoutine = std::function<void(PortRecord*&)>;
using ErrorHookFn = std::function<void(void* data, std::uint16_t code)>;
using AbortHookFn = std::function<bool()>;

struct PortRecord {
    std::uint16_t Base = 0;
    std::uint16_t Options = 0;
    std::uint16_t InSize = 0, InCount = 0;
    std::uint16_t OutSize = 0, OutCount = 0;
    std::uint16_t Lost = 0;
    std::uint32_t Baud = 0;
    std::uint8_t* InBuf = nullptr;
    std::uint16_t InHead = 0, InTail = 0;  // InEnd is InSize
    std::uint8_t* OutBuf = nullptr;
    std::uint16_t OutHead = 0, OutTail = 0;
    std::uint8_t PortIndex = 0, Vector = 0, Irq = 0;
    std::uint8_t IerValue = 0;
    std::uint8_t Slot = 0, Handler = 0;  // 1-based, equal for every open port
    std::uint8_t MsrValue = 0, McrValue = 0, LsrValue = 0, LcrValue = 0;
    std::uint8_t XonChar = 0x11, XoffChar = 0x13;  // kept, no flow control
    bool BreakSeen = false;
    bool TxIdle = false;
    bool TxBuffered = false;
    bool TxInterrupt = false;
    bool RxBuffered = false;
    std::uint8_t Parity = 0, DataBits = 8, StopBits = 1;
    std::uint8_t LastByte = 0;
    bool StripClass = false;
    CloseRoutine CloseProc;
    ErrorHookFn ErrorHook;  // empty: the default that does nothing
    void* ErrorHookData = nullptr;
    AbortHookFn AbortHook;  // empty: always false
    SavedRegisters SavedUart{};
    // The owning object's pointer to this record, set by the owner; a close
    // from elsewhere (the exit step) clears it, so the owner never holds a
    // freed record.
    PortRecord** OwnerRef = nullptr;
};

}  // namespace etacs::serial
