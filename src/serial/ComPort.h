#pragma once
// The program's object-level interface to a serial port: 36 virtual
// operations, results left in AsyncStatus. Slots 0-22 belong to a concrete
// port; slots 23-35 are written once here on top of them.

#include <bitset>
#include <cstdint>
#include <string>

#include "platform/Pc.h"
#include "serial/PortRecord.h"
#include "serial/Support.h"

namespace etacs::serial {

using CharSet = std::bitset<256>;

class ComPort : public SerialObject {
public:
    // Slot 0, Done: closes the port if it is open.
    ~ComPort() override = default;

    virtual void SetLine(std::uint32_t baud, std::uint8_t parity, std::uint8_t data_bits,
                         std::uint8_t stop_bits) = 0;                                        // 1
    virtual void GetLine(std::uint32_t& baud, std::uint8_t& parity, std::uint8_t& data_bits,
                         std::uint8_t& stop_bits, bool from_hardware) = 0;                   // 2
    virtual void SetModemControl(bool dtr, bool rts) = 0;                                    // 3
    virtual void GetModemControl(bool& dtr, bool& rts) = 0;                                  // 4
    virtual void GetChar(std::uint8_t& b) = 0;                                               // 5
    virtual void PeekChar(std::uint8_t& b, std::uint16_t position) = 0;                      // 6
    virtual void PutChar(std::uint8_t b) = 0;                                                // 7
    virtual void StartTransmitter() = 0;                                                     // 8
    virtual bool CharReady() = 0;                                                            // 9
    virtual bool TransmitReady() = 0;                                                        // 10
    virtual void SendBreak() = 0;                                                            // 11
    virtual void Activate(bool install_handler) = 0;                                         // 12
    virtual void Deactivate(bool restore_vector) = 0;                                        // 13
    virtual void SaveUart(SavedRegisters& image) = 0;                                        // 14
    virtual void RestoreUart(const SavedRegisters& image) = 0;                               // 15
    virtual void GotError(std::uint16_t code) = 0;                                           // 16
    virtual void FlushInput() = 0;                                                           // 17
    virtual void FlushOutput() = 0;                                                          // 18
    virtual std::uint16_t InBufferUsed() = 0;                                                // 19
    virtual std::uint16_t OutBufferUsed() = 0;                                               // 20
    virtual std::uint16_t InBufferFree() = 0;                                                // 21
    virtual std::uint16_t OutBufferFree() = 0;                                               // 22

    virtual void GetString(std::string& s, std::uint8_t max, const CharSet& terminators);   // 23
    virtual void GetBlock(std::uint8_t* buffer, std::uint16_t max, std::uint16_t& count,
                          const CharSet& terminators);                                       // 24
    virtual void GetBlockDirect(std::uint8_t* buffer, std::uint16_t max, std::uint16_t& count,
                                const CharSet& terminators);                                 // 25
    virtual void PutString(const std::string& s);                                            // 26
    virtual void PutBlock(const std::uint8_t* buffer, std::uint16_t length,
                          std::uint16_t& sent);                                              // 27
    virtual void PutBlockDirect(const std::uint8_t* buffer, std::uint16_t length,
                                std::uint16_t& sent);                                        // 28
    virtual void DrainOutput(std::uint16_t ticks);                                           // 29
    virtual std::uint8_t ModemControlBits();                                                 // 30
    virtual std::uint8_t ModemStatus(std::uint8_t keep_mask);                                // 31
    virtual std::uint8_t LineControlBits();                                                  // 32
    virtual std::uint8_t LineStatus();                                                       // 33
    virtual bool UserAbort();                                                                // 34
    virtual bool AbortRequested();                                                           // 35

    // SetLine with the port's current parity, data bits and stop bits.
    void SetSpeed(std::uint32_t baud);
    std::uint16_t BaseAddress() const { return PortData ? PortData->Base : 0; }

protected:
    explicit ComPort(platform::Pc& pc);

    platform::Pc& pc_;
    PortRecord* PortData = nullptr;  // owned; nil while not open

private:
    // Shared by the string and block reads. Returns false when it stopped
    // with an error already reported.
    bool ReadUntil(std::string& out, std::size_t max, const CharSet& terminators,
                   std::uint16_t too_long_at, std::uint16_t ran_empty);
    bool TerminatorWaiting(const CharSet& terminators);
    bool AsksForSomething(std::uint16_t max, const CharSet& terminators);
    bool WholeReadWaiting(std::uint16_t max, const CharSet& terminators);
    CharSet Folded(const CharSet& terminators) const;
};

}  // namespace etacs::serial
