#pragma once
// Test and benchmark support: the protocol object on COM1 behind any line,
// etacs-phonesim on a pty of its own, and the read exchange every service
// operation begins with.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Com1Pc.h"
#include "link/PhoneProtocol.h"
#include "serial/UartDriver.h"

namespace etacs::support {

// A PC with a 16550A at COM1 whose cable is line, and the protocol object
// open on it at 600 baud.
class PhoneRig {
public:
    // Pre: clock and line outlive the rig.
    PhoneRig(platform::Clock& clock, platform::SerialLine& line);
    ~PhoneRig();
    PhoneRig(const PhoneRig&) = delete;
    PhoneRig& operator=(const PhoneRig&) = delete;

    bool Opened() const { return opened_; }
    link::PhoneProtocol& Phone() { return *phone_; }
    platform::Pc& Machine() { return com1_.Machine(); }

private:
    Com1Pc com1_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<link::PhoneProtocol> phone_;
    bool opened_ = false;
};

// etacs-phonesim started with args; its pty's slave path is read from the
// first line it prints. Stopped with SIGTERM when destroyed. Its standard
// error goes to stderr_path when one is given.
class PhonesimProcess {
public:
    PhonesimProcess(const std::string& binary, const std::vector<std::string>& args = {},
                    const std::string& stderr_path = {});
    ~PhonesimProcess();
    PhonesimProcess(const PhonesimProcess&) = delete;
    PhonesimProcess& operator=(const PhonesimProcess&) = delete;

    // Empty when the program did not start or said nothing in time.
    const std::string& SlavePath() const { return slave_path_; }
    // Waits for the program to end after SIGTERM; its exit status, or -1.
    int Stop();
    // Waits, at most limit_ms, for the program to end by itself (a replay
    // at its end); its exit status, or -1 when it did not end.
    int WaitForEnd(int limit_ms);

private:
    int pid_ = -1;
    std::string slave_path_;
};

struct ReadExchange {
    bool entered = false;
    std::uint8_t type = 0;
    bool speed_changed = false;
    std::uint16_t customer_result = 0xFFFF;
    std::uint16_t country_result = 0xFFFF;
    std::uint8_t country_frames = 0;
    std::array<std::uint8_t, 78> customer{};
    std::array<std::uint8_t, 552> country{};
};

// Test mode, the type, 9600 baud, customer and country data, test mode left
// and the PC back at 600 baud: what reading the telephone does on the link.
ReadExchange RunReadExchange(link::PhoneProtocol& phone);

// Test mode, the type, 4800 baud, the customer data written, test mode left.
// The transfer result, or 0xFFFF when a step before it failed.
std::uint16_t RunCustomerWrite(link::PhoneProtocol& phone, std::array<std::uint8_t, 78>& data);

}  // namespace etacs::support
