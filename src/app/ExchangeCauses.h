#pragma once
// The causes of the exchanges' errors in the technician's words, for the
// rows the error box leaves free under its message: the port and its
// device, the area and frame, and what the line carried or did not.

#include <string>

#include "link/LinkFailure.h"
#include "platform/Pc.h"
#include "ui/ErrorMessages.h"

namespace etacs::app {

// The port an exchange ran on, as the technician knows it.
struct PortFacts {
    int Com = 0;        // the port last chosen, 0 for none
    bool Open = false;  // the link has it open
    platform::Pc::PortReport Report;
};

// Error 1: why the telephone did not reach its test mode.
ui::ErrorReport NoResponse(const PortFacts& port, const link::LinkFailure& failure);
// Error 2: what the telephone answered to the type query.
ui::ErrorReport OtherTelephone(const PortFacts& port, const link::LinkFailure& failure);
// Errors 3 to 8 (number): in area (its name as the progress box shows it,
// empty for none), the frame and what went wrong, or that the device went
// away.
ui::ErrorReport LinkError(std::uint16_t number, const PortFacts& port,
                          const link::LinkFailure& failure, const std::string& area);
// "COM1 /dev/ttyUSB0 went away", when it did; empty otherwise.
std::string DeviceGone(const PortFacts& port);

// A wait of ticks BIOS ticks in seconds: "0.5 s".
std::string Seconds(unsigned ticks);

}  // namespace etacs::app
