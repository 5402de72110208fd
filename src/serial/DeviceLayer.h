#pragma once
// The table of device-layer entry points. Until a driver fills it, every
// entry is a stub that answers 8905 (no routine). The port objects call the
// driver directly; the table is there for a driver that stands in for it.

#include <cstdint>
#include <functional>

#include "serial/PortRecord.h"

namespace etacs::serial {

class UartDriver;

struct DeviceLayer {
    using Record = PortRecord&;
    std::function<void(PortRecord*&, std::uint8_t, std::uint32_t, std::uint8_t, std::uint8_t,
                       std::uint8_t, std::uint16_t, std::uint16_t, std::uint16_t)>
        Open, OpenWithoutLine;
    std::function<void(PortRecord*&)> Close;
    std::function<void(Record, std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t)> SetLine;
    std::function<void(Record, std::uint32_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&, bool)>
        GetLine;
    std::function<void(Record, bool, bool)> SetModemControl;
    std::function<void(Record, bool&, bool&)> GetModemControl;
    std::function<void(Record, std::uint8_t&)> GetChar;
    std::function<void(Record, std::uint8_t&, std::uint16_t)> PeekChar;
    std::function<void(Record, std::uint8_t)> PutChar;
    std::function<void(Record)> StartTransmitter;
    std::function<bool(Record)> CharReady, TransmitReady;
    std::function<void(Record)> SendBreak;
    std::function<void(Record, bool)> Activate, Deactivate;
    std::function<void(Record, SavedRegisters&)> SaveUart;
    std::function<void(Record, const SavedRegisters&)> RestoreUart;
    std::function<void(Record, std::uint16_t)> GotError;
    std::function<void(Record)> FlushInput, FlushOutput;
    std::function<std::uint16_t(Record)> InBufferUsed, OutBufferUsed, InBufferFree, OutBufferFree;
    std::function<void(std::uint8_t, std::uint16_t, std::uint8_t, std::uint8_t)> SetPortInfo;
    // The current byte-output routine.
    std::function<void(Record, std::uint8_t)> ByteOutput;

    // Every entry but GotError a stub that sets AsyncStatus to 8905 and
    // answers false or 0 where a result is expected.
    void SetDefaults();
    // The UART driver's routines in every entry, GotError included.
    void Install(UartDriver& driver);
};

}  // namespace etacs::serial
