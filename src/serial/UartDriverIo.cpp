// The driver's character path: the interrupt entries, the ring buffers, and
// the register images it saves and restores.

#include "serial/AsyncStatus.h"
#include "serial/UartDriver.h"
#include "serial/UartRegisters.h"

namespace etacs::serial {

namespace {
// A UART whose IIR never clears would keep a real handler looping for ever;
// no chip has more than a handful of sources and 16 bytes of FIFO pending.
constexpr int kMaxInterruptRounds = 64;
}  // namespace

// Entry j serves the record in slot j and goes round until the UART shows no pending source. An
// entry without a record still acknowledges the master controller, which would otherwise hold back
// further interrupts of that level.
void UartDriver::Interrupt(std::size_t entry) {
    PortRecord* record = PortTable[entry];
    if (record != nullptr) {
        PortRecord& p = *record;
        std::uint8_t iir = In(p.Base + reg::Iir);
        for (int round = 0; !(iir & reg::IirNoInterrupt) && round < kMaxInterruptRounds; ++round) {
            // Bits 1 and 2 name the source. Bit 3, which marks a FIFO time-out, is dropped, so
            // 0x04 and 0x0C both give 2 and share the receive case.
            switch ((iir >> 1) & 3) {
            case 0:  // modem status
                // Reading the register clears its change bits, so bits 0, 1 and 3 of the earlier
                // value are carried over, or a change already seen would be lost.
                p.MsrValue = static_cast<std::uint8_t>(In(p.Base + reg::Msr) | (p.MsrValue & 0x0B));
                if (p.OutCount > 0) TransmitNext(p);
                break;
            case 1:  // transmit holding register empty
                p.TxIdle = true;
                p.LsrValue |= In(p.Base + reg::Lsr);
                if (p.OutCount > 0) {
                    TransmitNext(p);
                } else {
                    // With nothing left to send the transmit interrupt goes off. TxIdle stays set,
                    // so the next StartTransmitter call sends the first byte itself.
                    Out(p.Base + reg::Ier, reg::IerIdle);
                    p.TxInterrupt = false;
                }
                break;
            case 2:  // received data, or a FIFO's character time-out
                Receive(p, iir & reg::IirFifoBits);
                break;
            default: {  // line status
                const std::uint8_t lsr = In(p.Base + reg::Lsr);
                p.LsrValue |= lsr;
                if (lsr & reg::LsrBreak) p.BreakSeen = true;
            }
            }
            iir = In(p.Base + reg::Iir);
        }
        if (p.Options & option::SecondController) Out(reg::PicSlaveCommand, reg::EndOfInterrupt);
    }
    Out(reg::PicMasterCommand, reg::EndOfInterrupt);
}

// A full ring drops the new byte and keeps the old ones; GetChar later turns a nonzero Lost into a
// status. InCount tells full from empty, since InHead equals InTail in both cases.
void UartDriver::Store(PortRecord& p, std::uint8_t b) {
    if (p.InCount >= p.InSize) {
        ++p.Lost;
        return;
    }
    p.InBuf[p.InHead] = b;
    ++p.InCount;
    if (++p.InHead == p.InSize) p.InHead = 0;
}

// The interrupt itself promises the first byte, so it is read without a test. Each line status
// read after that is gathered in LsrValue, because reading it clears the chip's error bits.
void UartDriver::Receive(PortRecord& p, bool fifo) {
    p.LastByte = In(p.Base + reg::Data);
    Store(p, p.LastByte);
    if (!fifo) return;
    for (int i = 0; i < kMaxInterruptRounds; ++i) {
        const std::uint8_t lsr = In(p.Base + reg::Lsr);
        p.LsrValue |= lsr;
        if (!(lsr & reg::LsrDataReady)) break;
        p.LastByte = In(p.Base + reg::Data);
        Store(p, p.LastByte);
    }
}

// The caller must have found OutCount above zero and must keep the handler out meanwhile. TxIdle
// stays false until the transmit interrupt, which fetches the following byte.
void UartDriver::TransmitNext(PortRecord& p) {
    Out(p.Base + reg::Ier, reg::IerAll);
    p.TxInterrupt = true;
    p.TxIdle = false;
    WaitLsr(p.Base, reg::LsrThrEmpty);
    Out(p.Base + reg::Data, p.OutBuf[p.OutTail]);
    --p.OutCount;
    if (++p.OutTail == p.OutSize) p.OutTail = 0;
}

void UartDriver::GotError(PortRecord& p, std::uint16_t code) {
    AsyncStatus = code;
    if (p.ErrorHook) p.ErrorHook(p.ErrorHookData, code);
    // The hook gets the full code; the remainder is taken afterwards, from whatever status the
    // hook left behind.
    if (p.StripClass) AsyncStatus %= status::ReportedClass;
}

void UartDriver::GetChar(PortRecord& p, std::uint8_t& b) {
    AsyncStatus = status::Ok;
    if (p.InCount == 0) {
        b = 0xFF;
        GotError(p, status::NotEnoughWaiting);
        AsyncStatus = status::NothingWaiting;
        return;
    }
    b = p.InBuf[p.InTail];
    if (++p.InTail == p.InSize) p.InTail = 0;
    --p.InCount;
    std::uint16_t code = status::Ok;
    // The handler ORs into LsrValue, so testing and clearing it must not be interrupted, or a
    // fresh error could vanish unreported.
    const bool flag = bus_.DisableInterrupts();
    if (p.LsrValue & reg::LsrOverrun)
        code = status::Overrun;
    else if (p.LsrValue & reg::LsrParity)
        code = status::ParityError;
    else if (p.LsrValue & reg::LsrFraming)
        code = status::FramingError;
    // One call reports one error, overrun before parity before framing, yet all three bits are
    // cleared together. Lost bytes wait for a call that finds no line error. The byte in b is
    // delivered either way.
    if (code != status::Ok) {
        p.LsrValue &=
            static_cast<std::uint8_t>(~(reg::LsrOverrun | reg::LsrParity | reg::LsrFraming));
    } else if (p.Lost > 0) {
        code = status::BufferFull;  // bytes lost to a full receive buffer
        p.Lost = 0;
    }
    bus_.RestoreInterrupts(flag);
    if (code != status::Ok) GotError(p, code);
}

void UartDriver::PeekChar(PortRecord& p, std::uint8_t& b, std::uint16_t position) {
    AsyncStatus = status::Ok;
    b = 0xFF;
    // Too few waiting is told first: a position past the buffer has too few
    // waiting as well.
    if (p.InCount < position) {
        GotError(p, status::NotEnoughWaiting);
        AsyncStatus = status::NothingWaiting;
        return;
    }
    // Position 0 names no waiting byte, and no position past the buffer
    // exists.
    if (position == 0 || position > p.InSize) {
        GotError(p, status::AsksForNothing);
        return;
    }
    // Position 1 is the byte GetChar would return next. With InSize 10, InTail 8 and position 4
    // the index is 11 % 10 = 1.
    b = p.InBuf[(p.InTail + position - 1) % p.InSize];
}

void UartDriver::PutChar(PortRecord& p, std::uint8_t b) {
    AsyncStatus = status::Ok;
    if (!p.TxBuffered) {
        if (In(p.Base + reg::Lsr) & reg::LsrThrEmpty)
            Out(p.Base + reg::Data, b);
        else
            GotError(p, status::BufferFull);
        return;
    }
    if (p.OutCount >= p.OutSize) {
        GotError(p, status::BufferFull);
        return;
    }
    // The handler also changes OutCount and reads the ring, so storing the byte, counting it and
    // starting the transmitter must be one step to it.
    const bool flag = bus_.DisableInterrupts();
    p.OutBuf[p.OutHead] = b;
    ++p.OutCount;
    if (++p.OutHead == p.OutSize) p.OutHead = 0;
    StartTransmitter(p);
    bus_.RestoreInterrupts(flag);
}

// The handler also starts bytes: with interrupts on, both could take the
// same byte from the ring, so the start runs with them off.
void UartDriver::StartTransmitter(PortRecord& p) {
    const bool flag = bus_.DisableInterrupts();
    if (p.TxIdle && p.OutCount > 0) TransmitNext(p);
    bus_.RestoreInterrupts(flag);
}

bool UartDriver::TransmitReady(PortRecord& p) {
    if (p.TxBuffered) return p.OutCount < p.OutSize;
    return In(p.Base + reg::Lsr) & reg::LsrThrEmpty;
}

// Lost and LsrValue are left alone, so errors from before the flush still show at a later GetChar.
void UartDriver::FlushInput(PortRecord& p) {
    const bool flag = bus_.DisableInterrupts();
    p.InTail = p.InHead;
    p.InCount = 0;
    bus_.RestoreInterrupts(flag);
}

// A byte already handed to the UART still goes out; its transmit interrupt then finds OutCount
// zero and leaves the port idle.
void UartDriver::FlushOutput(PortRecord& p) {
    const bool flag = bus_.DisableInterrupts();
    p.OutHead = p.OutTail;
    p.OutCount = 0;
    bus_.RestoreInterrupts(flag);
}

// The zero byte times the break: the break bit goes on once that byte has moved to the shift
// register, and off when the transmitter has run empty.
void UartDriver::SendBreak(PortRecord& p) {
    const std::uint8_t lcr = In(p.Base + reg::Lcr);
    const bool flag = bus_.DisableInterrupts();
    WaitLsr(p.Base, reg::LsrThrEmpty);
    Out(p.Base + reg::Data, 0);
    WaitLsr(p.Base, reg::LsrThrEmpty);
    Out(p.Base + reg::Lcr, lcr | reg::LcrBreak);
    WaitLsr(p.Base, reg::LsrTxEmpty);
    Out(p.Base + reg::Lcr, lcr);
    bus_.RestoreInterrupts(flag);
}

// Tells the chips apart by trial: a scratch register that does not hold the pattern means an
// 8250B, and the FIFO bits of IIR after a FIFO control write sort the rest. A FIFO not fully on
// before is switched off again, so the IIR that SaveUart reads next reflects the state it found.
UartKind UartDriver::UartType(std::uint16_t base, bool presence_test) {
    if (presence_test && !Present(base)) return UartKind::None;
    const std::uint8_t scratch = In(base + reg::Scratch);
    Out(base + reg::Scratch, reg::ScratchPattern);
    if (In(base + reg::Scratch) != reg::ScratchPattern) return UartKind::U8250B;
    Out(base + reg::Scratch, scratch);
    const std::uint8_t before = In(base + reg::Iir);
    Out(base + reg::Fcr, reg::FcrTrigger14);
    const std::uint8_t after = In(base + reg::Iir);
    if ((before & reg::IirFifoBits) != reg::IirFifoBits) {
        Out(base + reg::Fcr, reg::FcrEnable);
        Out(base + reg::Fcr, reg::FcrOff);
    }
    switch (after & reg::IirFifoBits) {
    case reg::IirFifoWorking:
        return UartKind::U16550A;
    case reg::IirFifoBroken:
        return UartKind::U16550;
    // 01 names no chip; a FIFO that says so cannot be trusted, so the UART
    // counts as one without.
    default:
        return UartKind::U16450;
    }
}

void UartDriver::SetFifo(std::uint16_t base, bool on, std::uint8_t level) {
    Out(base + reg::Fcr, reg::FcrEnable);
    if (!on) {
        Out(base + reg::Fcr, reg::FcrOff);
        return;
    }
    // Rounds down to a trigger the chip has: level 10 takes the trigger of 8, and levels under 4
    // take 1.
    const std::uint8_t fcr = level < 4    ? reg::FcrTrigger1
                             : level < 8  ? reg::FcrTrigger4
                             : level < 14 ? reg::FcrTrigger8
                                          : reg::FcrTrigger14;
    Out(base + reg::Fcr, fcr);
}

// Bytes 1 to 3 hold IER, MCR and LCR, 4 and 5 the divisor, 6 the IIR of a 16550A, and 8 to 11 the
// vector, low byte first. RestoreUart and SavedVector rely on these places.
void UartDriver::SaveUart(PortRecord& p, SavedRegisters& image) {
    image.fill(0);
    image[1] = In(p.Base + reg::Ier);
    image[2] = In(p.Base + reg::Mcr);
    image[3] = In(p.Base + reg::Lcr);
    const bool flag = bus_.DisableInterrupts();
    Out(p.Base + reg::Lcr, image[3] | reg::LcrDlab);
    image[4] = In(p.Base + reg::Data);
    image[5] = In(p.Base + reg::Ier);
    Out(p.Base + reg::Lcr, image[3]);
    bus_.RestoreInterrupts(flag);
    if (UartType(p.Base, false) == UartKind::U16550A) image[6] = In(p.Base + reg::Iir);
    for (const PortInfo& row : port_info_) {
        if (row.Base == p.Base) {
            const platform::FarPointer v = bus_.GetVector(row.Vector);
            for (int i = 0; i < 4; ++i) image[8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
            break;
        }
    }
}

void UartDriver::RestoreUart(PortRecord& p, const SavedRegisters& image) {
    // IER must go back before DLAB is set, because the same address then takes the high byte of
    // the divisor.
    Out(p.Base + reg::Ier, image[1]);
    Out(p.Base + reg::Mcr, image[2]);
    const bool flag = bus_.DisableInterrupts();
    Out(p.Base + reg::Lcr, image[3] | reg::LcrDlab);
    Out(p.Base + reg::Data, image[4]);
    Out(p.Base + reg::Ier, image[5]);
    Out(p.Base + reg::Lcr, image[3]);
    bus_.RestoreInterrupts(flag);
    if (UartType(p.Base, false) == UartKind::U16550A)
        SetFifo(p.Base, (image[6] & reg::IirFifoBits) == reg::IirFifoBits, 8);
    WriteVector(p.Base, image);
}

}  // namespace etacs::serial
