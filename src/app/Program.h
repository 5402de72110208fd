#pragma once
// The program from its first start step to its last exit step.

#include <functional>
#include <string>
#include <vector>

#include "app/BatchRun.h"
#include "app/CommandLineOptions.h"
#include "platform/Pc.h"
#include "platform/TerminalInput.h"
#include "serial/DeviceLayer.h"
#include "serial/UartDriver.h"
#include "ui/DialogWindows.h"
#include "ui/Display.h"

namespace etacs::app {

class ServiceApp;

class Program {
public:
    explicit Program(platform::Pc& pc);
    // The exit steps run at the latest here; they refer to this object.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start sequence and the main program; returns the exit status.
    // The exit steps are left for the caller to run (Pc::Shutdown).
    int Run();
    // The same start, then op alone, without a screen, on COM com: what it
    // did lands in run. False when a definition file could not be loaded
    // (Failure()).
    bool RunBatch(BatchOperation op, int com, BatchRun& run);

    ui::Display& Screen() { return display_; }
    ui::DialogWindows& Dialogs() { return dialogs_; }
    serial::UartDriver& Serial() { return driver_; }
    // The application object while the main program runs, else null; for
    // tests that look into it from inside the run.
    ServiceApp* App() const { return app_; }
    // Why the run ended with status 1, for standard error; empty otherwise.
    const std::string& Failure() const { return failure_; }
    // The COM port the technician last chose, 0 for none.
    int PortChoice() const { return port_choice_; }
    // Each error the run showed, one line each in order, with its cause
    // (code page 437), for standard error once the terminal is back.
    const std::vector<std::string>& ErrorsShown() const { return errors_shown_; }

private:
    void StartServices();
    int MainProgram();
    // The application object made and run, batch told what it does without
    // a screen (null: the full screen); what it showed and why it failed
    // kept. Returns what run returned.
    bool RunApp(BatchRun* batch, const std::function<bool(ServiceApp&)>& run);

    platform::Pc& pc_;
    platform::TerminalInput input_;
    serial::DeviceLayer device_layer_;
    serial::UartDriver driver_;
    ui::Display display_;
    ui::DialogWindows dialogs_{display_};
    std::string failure_;
    int port_choice_ = 0;
    std::vector<std::string> errors_shown_;
    ServiceApp* app_ = nullptr;
};

}  // namespace etacs::app
