#pragma once
// Register offsets and bits of the 8250 family, as the driver uses them.

#include <cstdint>

namespace etacs::serial::reg {

inline constexpr std::uint16_t Data = 0;  // RBR / THR; DLL with DLAB
inline constexpr std::uint16_t Ier = 1;   // DLM with DLAB
inline constexpr std::uint16_t Iir = 2;   // read
inline constexpr std::uint16_t Fcr = 2;   // write
inline constexpr std::uint16_t Lcr = 3;
inline constexpr std::uint16_t Mcr = 4;
inline constexpr std::uint16_t Lsr = 5;
inline constexpr std::uint16_t Msr = 6;
inline constexpr std::uint16_t Scratch = 7;

inline constexpr std::uint8_t LcrDlab = 0x80;
inline constexpr std::uint8_t LcrWordLength = 0x03;  // data bits - 5
inline constexpr std::uint8_t LcrTwoStopBits = 0x04;
inline constexpr std::uint8_t LcrParity = 0x38;  // enable, even, stick
inline constexpr std::uint8_t LcrBreak = 0x40;
inline constexpr std::uint8_t McrDtr = 0x01;
inline constexpr std::uint8_t McrRts = 0x02;
inline constexpr std::uint8_t McrOut2 = 0x08;  // connects the UART's interrupt to the IRQ line
inline constexpr std::uint8_t LsrDataReady = 0x01;
inline constexpr std::uint8_t LsrOverrun = 0x02;
inline constexpr std::uint8_t LsrParity = 0x04;
inline constexpr std::uint8_t LsrFraming = 0x08;
inline constexpr std::uint8_t LsrBreak = 0x10;
inline constexpr std::uint8_t LsrThrEmpty = 0x20;
inline constexpr std::uint8_t LsrTxEmpty = 0x40;
inline constexpr std::uint8_t IirNoInterrupt = 0x01;
inline constexpr std::uint8_t IirFifoBits = 0xC0;
inline constexpr std::uint8_t IirFifoWorking = 0xC0;  // a 16550A
inline constexpr std::uint8_t IirFifoBroken = 0x80;   // a 16550, whose FIFO fails
inline constexpr std::uint8_t FcrOff = 0x00;
inline constexpr std::uint8_t FcrEnable = 0x01;
// The receive FIFO's trigger level, with the enable bit.
inline constexpr std::uint8_t FcrTrigger1 = 0x01;
inline constexpr std::uint8_t FcrTrigger4 = 0x41;
inline constexpr std::uint8_t FcrTrigger8 = 0x81;
inline constexpr std::uint8_t FcrTrigger14 = 0xC1;
// Bits that read as 0 on every chip of the family: a port where any is 1
// holds no UART.
inline constexpr std::uint8_t IerAlwaysZero = 0xF0;
inline constexpr std::uint8_t IirAlwaysZero = 0x30;
inline constexpr std::uint8_t McrAlwaysZero = 0xE0;
// What the scratch register must give back where there is one.
inline constexpr std::uint8_t ScratchPattern = 0xF0;
inline constexpr std::uint8_t IerIdle = 0x0D;  // received data, line status, modem status
inline constexpr std::uint8_t IerAll = 0x0F;   // and transmit holding register empty

inline constexpr std::uint16_t PicMasterCommand = 0x20;
inline constexpr std::uint16_t PicMasterMask = 0x21;
inline constexpr std::uint16_t PicSlaveCommand = 0xA0;
inline constexpr std::uint16_t PicSlaveMask = 0xA1;
inline constexpr std::uint8_t EndOfInterrupt = 0x20;

}  // namespace etacs::serial::reg
