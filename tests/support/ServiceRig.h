#pragma once
// The application object on a PC of its own with COM1's cable given, for
// running the service operations the menus run (read, program, compare,
// the ESN, the short numbers) without a terminal: to time them, to record
// their traces and to replay them. It answers each question yes, each key
// prompt and error box with a key, and each file-name prompt with the name
// it offers, as soon as they are on the screen, as a technician waiting for
// them would. The data files are those of the current folder.

#include <memory>
#include <string>
#include <vector>

#include "Com1Pc.h"
#include "app/ServiceApp.h"
#include "platform/Pc.h"
#include "platform/SerialLine.h"
#include "serial/UartDriver.h"
#include "ui/DialogWindows.h"
#include "ui/Display.h"

namespace etacs::support {

class ServiceRig final : private platform::EventSource {
public:
    // Pre: clock and line outlive the rig.
    ServiceRig(platform::Clock& clock, platform::SerialLine& line);
    ~ServiceRig() override;
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    bool Opened() const { return opened_; }
    app::ServiceApp& App() { return *app_; }
    platform::Pc& Machine() { return com1_.Machine(); }
    // An error box was shown since the rig was made.
    bool SawError() const { return saw_error_; }
    // The screen, 25 rows of 80 code-page bytes, each time a key prompt or
    // an error box was answered: the results the operations showed.
    const std::vector<std::string>& Answered() const { return answered_; }

private:
    static constexpr std::int64_t kLookEveryUs = 1000;
    std::int64_t NextDueUs() const override { return next_look_us_; }
    bool Service(std::int64_t now_us) override;
    std::string ScreenText();

    Com1Pc com1_;
    platform::Pc& pc_;
    ui::Display display_;
    std::unique_ptr<serial::UartDriver> driver_;
    std::unique_ptr<ui::DialogWindows> dialogs_;
    std::unique_ptr<app::ServiceApp> app_;
    std::int64_t next_look_us_ = 0;
    bool opened_ = false;
    bool saw_error_ = false;
    std::vector<std::string> answered_;
};

}  // namespace etacs::support
