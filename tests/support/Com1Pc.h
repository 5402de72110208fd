#pragma once
// A headless PC of a test's or a benchmark's own with a 16550A at COM1
// (0x3F8, IRQ 4) whose cable is the line given; the line is given back
// when the PC goes.

#include "platform/Pc.h"
#include "platform/SerialLine.h"
#include "platform/Uart.h"

namespace etacs::support {

class Com1Pc {
public:
    // Pre: clock and line outlive the object.
    Com1Pc(platform::Clock& clock, platform::SerialLine& line);
    ~Com1Pc();
    Com1Pc(const Com1Pc&) = delete;
    Com1Pc& operator=(const Com1Pc&) = delete;

    platform::Pc& Machine() { return pc_; }

private:
    platform::HeadlessPresenter presenter_;
    platform::Pc pc_;
    platform::Uart uart_;
};

}  // namespace etacs::support
