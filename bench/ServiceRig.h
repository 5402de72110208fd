#pragma once
// The application object on a PC of its own with COM1's cable given, for
// timing the service exchanges the program runs: read, program, compare.
// It answers the confirmation and the key prompt as soon as they are on
// the screen, as a technician waiting for them would.

#include <memory>

#include "app/ServiceApp.h"
#include "platform/Pc.h"
#include "platform/SerialLine.h"
#include "platform/Uart.h"
#include "serial/UartDriver.h"
#include "ui/DialogWindows.h"
#include "ui/Display.h"

namespace etacs::bench {

class ServiceRig final : private platform::EventSource {
public:
    // Pre: clock and line outlive the rig.
    ServiceRig(platform::Clock& clock, platform::SerialLine& line);
    ~ServiceRig() override;
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    bool Opened() const { return opened_; }
    app::ServiceApp& App() { return *app_; }
    platform::Pc& Machine() { return pc_; }
    // An error box was shown since the rig was made.
    bool SawError() const { return saw_error_; }

private:
    static constexpr std::int64_t kLookEveryUs = 1000;
    std::int64_t NextDueUs() const override { return next_look_us_; }
    bool Service(std::int64_t now_us) override;
    bool OnScreen(const char* text);

    platform::HeadlessPresenter presenter_;
    platform::Pc pc_;
    platform::Uart uart_;
    ui::Display display_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<ui::DialogWindows> dialogs_;
    std::unique_ptr<app::ServiceApp> app_;
    std::int64_t next_look_us_ = 0;
    bool opened_ = false;
    bool saw_error_ = false;
};

}  // namespace etacs::bench
