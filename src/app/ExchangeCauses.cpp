#include "app/ExchangeCauses.h"

#include <cstdio>

#include "link/PhoneProtocol.h"
#include "platform/Clock.h"

namespace etacs::app {

namespace {

using Step = link::LinkFailure::Step;

constexpr const char* kChoosePort = "Alt+O chooses a port";

std::string Port(const PortFacts& port) {
    std::string text = "COM" + std::to_string(port.Com);
    if (!port.Report.Device.empty()) text += " " + port.Report.Device;
    return text;
}

std::string Hex(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value) & 0xFFu);
    return text;
}

// Error 1 without an open port: the port, what to do, and why it is not
// open last: the box's two free rows hold the first two, standard error
// all three, and the port's own error said why when it was chosen.
ui::ErrorReport NotOpen(const PortFacts& port) {
    ui::ErrorReport report{ui::error::kNoResponse, Port(port) + " not open", {kChoosePort}};
    if (port.Com == 0)
        report.Cause = "no port was chosen";
    else if (port.Report.Device == "none")
        report.Cause = Port(port) + ": nothing behind it";
    else if (!port.Report.Failure.empty())
        report.More.push_back(port.Report.Failure);
    return report;
}

// Where in the transfer: "Country Data frame 3", "Short Numbers".
std::string Where(const link::LinkFailure& failure, std::string area) {
    while (!area.empty() && area.back() == ' ') area.pop_back();
    if (failure.Frame == 0) return area;
    const std::string frame = "frame " + std::to_string(failure.Frame);
    return area.empty() ? frame : area + " " + frame;
}

std::string FrameByteCause(const link::LinkFailure& f) {
    if (f.Byte <= 1) return "did not come within " + Seconds(f.WaitTicks);
    std::string of = f.FrameBytes != 0 ? " of " + std::to_string(f.FrameBytes) : std::string();
    return "stopped in the middle, no byte " + std::to_string(f.Byte) + of + " in " +
           Seconds(f.WaitTicks);
}

std::string FrameCause(const link::LinkFailure& f) {
    switch (f.What) {
    case Step::Command:
        return std::string(f.Writing ? "write" : "read") + " command not acknowledged in " +
               Seconds(f.WaitTicks);
    case Step::FrameByte:
        return FrameByteCause(f);
    case Step::NotALength:
        return "byte " + std::to_string(f.Byte) + " is " + Hex(f.Got) + ", not a length";
    case Step::Checksum:
        return "bad checksum (got " + Hex(f.Got) + ", expected " + Hex(f.Expected) + ")";
    case Step::TooMuch:
        return "more than the " + std::to_string(f.Expected) + " bytes the area holds";
    case Step::NoAcknowledge:
        return "not acknowledged in " + Seconds(f.WaitTicks);
    case Step::RecordTooLong:
        if (f.Expected < 0) return "ends inside a record (" + std::to_string(f.Got) + " bytes)";
        return "a record of " + std::to_string(f.Got) + " bytes, more than the " +
               std::to_string(f.Expected) + " a frame holds";
    default:
        return {};
    }
}

std::string SpeedCause(const link::LinkFailure& f) {
    const std::string at = " at " + std::to_string(f.Baud) + " baud";
    if (f.What == Step::SpeedEcho)
        return "no echo of the speed command" + (f.AfterChange ? at : std::string());
    if (f.Got < 0) return "no reply to the speed command" + at;
    return "the speed reply was " + std::to_string(f.Got) + ", not " + std::to_string(f.Expected) +
           " (" + std::to_string(f.Baud) + " baud)";
}

}  // namespace

std::string Seconds(unsigned ticks) {
    char text[16];
    // A day of ticks is a day of seconds.
    const double per_second = platform::kTicksPerDay / 86'400.0;
    std::snprintf(text, sizeof text, "%.1f s", ticks / per_second);
    return text;
}

std::string DeviceGone(const PortFacts& port) {
    if (!port.Open || !port.Report.Gone) return {};
    return Port(port) + " went away";
}

ui::ErrorReport NoResponse(const PortFacts& port, const link::LinkFailure& failure) {
    if (!port.Open) return NotOpen(port);
    if (const std::string gone = DeviceGone(port); !gone.empty())
        return {ui::error::kNoResponse, gone, {"plug it in and try again"}};
    const std::string within = " within " + Seconds(failure.WaitTicks);
    if (failure.Answered)
        return {ui::error::kNoResponse, "answer on " + Port(port) + ", but no TEST INPUT" + within};
    return {ui::error::kNoResponse, "no answer on " + Port(port) + within};
}

ui::ErrorReport OtherTelephone(const PortFacts& port, const link::LinkFailure& failure) {
    ui::ErrorReport report{ui::error::kOtherTelephone, DeviceGone(port)};
    if (!report.Cause.empty()) return report;
    if (failure.TypeBytes.empty()) {
        report.Cause = "no answer to the type query";
        return report;
    }
    report.Cause = "type bytes";
    for (const std::uint8_t b : failure.TypeBytes) report.Cause += " " + std::to_string(b);
    if (failure.PhoneType != link::kUnknownPhoneType)
        report.Cause += " (type " + std::to_string(failure.PhoneType) + ")";
    return report;
}

ui::ErrorReport LinkError(std::uint16_t number, const PortFacts& port,
                          const link::LinkFailure& failure, const std::string& area) {
    const std::string where = Where(failure, area);
    const auto at = [&](const std::string& what) {
        return ui::ErrorReport{number, where.empty() ? what : where + ": " + what};
    };
    if (const std::string gone = DeviceGone(port); !gone.empty()) return at(gone);
    if (failure.What == Step::SpeedEcho || failure.What == Step::SpeedReply)
        return {number, SpeedCause(failure)};
    if (failure.What == Step::FrameByte && failure.Byte <= 1)
        return {number, where + " " + FrameCause(failure)};
    return at(FrameCause(failure));
}

}  // namespace etacs::app
