#include "serial/DeviceLayer.h"

#include "serial/AsyncStatus.h"
#include "serial/UartDriver.h"

namespace etacs::serial {

namespace {
void NoRoutine() { AsyncStatus = status::NoRoutine; }
}  // namespace

void DeviceLayer::SetDefaults() {
    Open = OpenWithoutLine = [](PortRecord*& r, auto...) { r = nullptr, NoRoutine(); };
    Close = [](PortRecord*&) { NoRoutine(); };
    SetLine = [](Record, auto...) { NoRoutine(); };
    GetLine = [](Record, auto&&...) { NoRoutine(); };
    SetModemControl = [](Record, bool, bool) { NoRoutine(); };
    GetModemControl = [](Record, bool&, bool&) { NoRoutine(); };
    GetChar = [](Record, std::uint8_t&) { NoRoutine(); };
    PeekChar = [](Record, std::uint8_t&, std::uint16_t) { NoRoutine(); };
    PutChar = ByteOutput = [](Record, std::uint8_t) { NoRoutine(); };
    StartTransmitter = SendBreak = FlushInput = FlushOutput = [](Record) { NoRoutine(); };
    CharReady = TransmitReady = [](Record) { NoRoutine(); return false; };
    Activate = Deactivate = [](Record, bool) { NoRoutine(); };
    SaveUart = [](Record, SavedRegisters&) { NoRoutine(); };
    RestoreUart = [](Record, const SavedRegisters&) { NoRoutine(); };
    GotError = [](Record, std::uint16_t code) { AsyncStatus = code; };
    InBufferUsed = OutBufferUsed = InBufferFree = OutBufferFree = [](Record) {
        NoRoutine();
        return std::uint16_t{0};
    };
    SetPortInfo = [](std::uint8_t, std::uint16_t, std::uint8_t, std::uint8_t) { NoRoutine(); };
}

void DeviceLayer::Install(UartDriver& d) {
    Open = OpenWithoutLine = [&d](PortRecord*& r, std::uint8_t i, std::uint32_t b, std::uint8_t p,
                                  std::uint8_t db, std::uint8_t sb, std::uint16_t in,
                                  std::uint16_t out, std::uint16_t o) {
        d.OpenUart(r, i, b, p, db, sb, in, out, o);
    };
    Close = [&d](PortRecord*& r) { d.CloseUart(r); };
    SetLine = [&d](Record r, std::uint32_t b, std::uint8_t p, std::uint8_t db, std::uint8_t sb) {
        d.SetLine(r, b, p, db, sb);
    };
    GetLine = [&d](Record r, std::uint32_t& b, std::uint8_t& p, std::uint8_t& db,
                   std::uint8_t& sb, bool hw) { d.GetLine(r, b, p, db, sb, hw); };
    SetModemControl = [&d](Record r, bool dtr, bool rts) { d.SetModemControl(r, dtr, rts); };
    GetModemControl = [&d](Record r, bool& dtr, bool& rts) { d.GetModemControl(r, dtr, rts); };
    GetChar = [&d](Record r, std::uint8_t& b) { d.GetChar(r, b); };
    PeekChar = [&d](Record r, std::uint8_t& b, std::uint16_t n) { d.PeekChar(r, b, n); };
    PutChar = ByteOutput = [&d](Record r, std::uint8_t b) { d.PutChar(r, b); };
    StartTransmitter = [&d](Record r) { d.StartTransmitter(r); };
    CharReady = [&d](Record r) { return d.CharReady(r); };
    TransmitReady = [&d](Record r) { return d.TransmitReady(r); };
    SendBreak = [&d](Record r) { d.SendBreak(r); };
    Activate = [&d](Record r, bool install) { d.Activate(r, install); };
    Deactivate = [&d](Record r, bool restore) { d.Deactivate(r, restore); };
    SaveUart = [&d](Record r, SavedRegisters& image) { d.SaveUart(r, image); };
    RestoreUart = [&d](Record r, const SavedRegisters& image) { d.RestoreUart(r, image); };
    GotError = [&d](Record r, std::uint16_t code) { d.GotError(r, code); };
    FlushInput = [&d](Record r) { d.FlushInput(r); };
    FlushOutput = [&d](Record r) { d.FlushOutput(r); };
    InBufferUsed = [&d](Record r) { return d.InBufferUsed(r); };
    OutBufferUsed = [&d](Record r) { return d.OutBufferUsed(r); };
    InBufferFree = [&d](Record r) { return d.InBufferFree(r); };
    OutBufferFree = [&d](Record r) { return d.OutBufferFree(r); };
    SetPortInfo = [&d](std::uint8_t i, std::uint16_t b, std::uint8_t irq, std::uint8_t v) {
        d.SetPortInfo(i, b, irq, v);
    };
}

}  // namespace etacs::serial
