#include "app/Program.h"

#include "app/Globals.h"
#include "app/ServiceApp.h"
#include "menu/MenuBar.h"
#include "ui/Input.h"
#include "ui/Switches.h"

namespace etacs::app {

Program::Program(platform::Pc& pc)
    : pc_(pc), input_(pc.Keys(), pc.Pointer()), driver_(pc), display_(pc.Screen()) {}

Program::~Program() {
    pc_.Exits().Run();
    pc_.SetInputSink(nullptr);
}

// The services start in this order; each may register an exit step, and the
// exit steps run in the reverse order when the program ends.
void Program::StartServices() {
    const platform::CommandLine& args = pc_.Args();
    // 1. Run-time library, console output and keyboard input: the Pc itself.
    // 2. Command-line switch test: nothing to start.
    // 3. Mouse services and the text cursor; "/nm" makes the run keyboard-only.
    ui::StartInput(pc_);
    // 4. Keyboard input: the terminal's bytes become keys.
    pc_.SetInputSink(&input_);
    // 5. Tick access: the Pc's clock keeps the BIOS count; nothing to start.
    // 6. Buffer memory: a failed allocation gives the serial layer nothing
    //    back instead of ending the program.
    pc_.Memory().SetOnFailure(platform::Heap::OnFailure::ReturnNothing);
    // 7. Machine detection and serial support: the device layer's stubs, an
    //    empty port table, the exit step that closes every port left open.
    device_layer_.SetDefaults();
    driver_.StartSerialLayer(pc_.Exits());
    // 8. UART driver: its routines in the device layer, its own exit step.
    device_layer_.Install(driver_);
    driver_.StartDriver(pc_.Exits());
    // 9. Display: screen memory, colour scheme, desktop.
    display_.StartUp(pc_.Exits(), {.Monochrome = ui::SwitchPresent(args, "/M"),
                                   .NoGrow = ui::SwitchPresent(args, "/E")});
    // 10. Menus: their colours follow the display's scheme.
    menu::StartMenuColors(display_.MonoColors);
    // 11. Editor: nothing to start.
}

bool Program::RunApp(BatchRun* batch, const std::function<bool(ServiceApp&)>& run) {
    TestMode = ui::SwitchPresent(pc_.Args(), "/T") ? 1 : 0;
    dialogs_.Init();
    ServiceApp app(driver_, display_, dialogs_);
    app.Batch = batch;
    app_ = &app;
    const bool ran = run(app);
    app_ = nullptr;
    port_choice_ = app.PortChoice();
    errors_shown_ = app.ErrorsShown();
    // The run ends at once, but not silently: the technician and scripts
    // learn which file is missing once the terminal is back.
    if (!ran) failure_ = app.DefinitionFailure();
    return ran;
}

int Program::MainProgram() {
    return RunApp(nullptr, [](ServiceApp& app) { return app.Run(); }) ? 0 : 1;
}

bool Program::RunBatch(BatchOperation op, int com, BatchRun& run) {
    ResetGlobals();
    StartServices();
    const bool ran = RunApp(&run, [&](ServiceApp& app) { return app.RunBatch(op, com); });
    // The port the command named, even when the run ended before opening it.
    port_choice_ = com;
    return ran;
}

int Program::Run() {
    ResetGlobals();
    StartServices();
    return MainProgram();
}

}  // namespace etacs::app
