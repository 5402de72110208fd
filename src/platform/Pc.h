#pragma once
// The PC the program runs on: console, keyboard, clock, exit chain and the
// command line, and the platform entry that makes time pass between two
// program calls. Objects of the program get a Pc& and never a global.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bios.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/EventSource.h"
#include "platform/ExitChain.h"
#include "platform/FileOps.h"
#include "platform/Heap.h"
#include "platform/IoBus.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "platform/Presenter.h"
#include "platform/Signals.h"

namespace etacs::platform {

class Pc final : private ConsoleListener {
public:
    // Pre: presenter and clock outlive the Pc.
    Pc(Presenter& presenter, Clock& clock, CommandLine args, bool watch_signals = false);
    ~Pc() override;
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Console& Screen() { return console_; }
    Keyboard& Keys() { return keyboard_; }
    // The mouse driver; installed (vector 0x33 set) only when the presenter
    // has a pointing device, as a DOS program would find it.
    Mouse& Pointer() { return mouse_; }
    // The run is keyboard-only from here on: the terminal stops reporting
    // the mouse.
    void GiveUpMouse() { presenter_.GiveUpMouse(); }
    Clock& Time() { return clock_; }
    ExitChain& Exits() { return exits_; }
    Presenter& Output() { return presenter_; }
    const CommandLine& Args() const { return args_; }
    IoBus& Bus() { return bus_; }
    Heap& Memory() { return heap_; }
    BiosData& Bios() { return bios_; }
    // The system calls behind the program's data files; a test may put
    // failing ones in their place. Pre: ops outlives the Pc's use of it.
    FileOps& Files() { return *files_; }
    void SetFiles(FileOps& ops) { files_ = &ops; }
    // What is known of the device behind COMcom, for the technician: every
    // field empty or false when nothing is. The serial cards say it.
    struct PortReport {
        // As the technician named it: a device path, "sim" or "none".
        std::string Device;
        // Why it could not be used; empty when it could.
        std::string Failure;
        // It answered once and has gone since (an adapter pulled out).
        bool Gone = false;
    };
    using PortDiagnosis = std::function<PortReport(int com)>;
    void SetPortDiagnosis(PortDiagnosis diagnosis) { port_diagnosis_ = std::move(diagnosis); }
    PortReport DiagnosePort(int com) const {
        return port_diagnosis_ ? port_diagnosis_(com) : PortReport{};
    }

    // The terminal's bytes go to this decoder; the Pc keeps no decoder itself.
    void SetInputSink(InputSink* sink);

    void AddSource(EventSource& source);
    void RemoveSource(EventSource& source);

    // A platform entry: services the terminal, the devices and the signals,
    // and, when nothing has happened for a while, sleeps until something is
    // due. Calls from inside an entry (a device calling back) return at once.
    void Entry();
    // Something happened that a polling loop waits for: do not fall idle yet.
    void NoteActivity();
    // Waits ms milliseconds, servicing everything meanwhile.
    void Delay(std::uint32_t ms);
    // The BIOS tick count at 0040:006C, worked out from the clock; an entry.
    // From a read on, idle waits wake for the next tick or two, so a loop
    // waiting on the count sees it change; otherwise the Pc wakes for ticks
    // only while the program hooks the timer interrupt (vector 0x08 or
    // 0x1C), which then comes at each tick.
    std::uint32_t Ticks();
    // Key-waiting test; an entry.
    bool KeyPressed();
    // Waits for a key; an extended key reads as 0, then its scan code.
    std::uint8_t ReadKey();
    // Mouse position and buttons (driver function 3); an entry.
    MouseStatus ReadMouse();

    // Runs the exit chain and puts the terminal back; what a normal end and
    // a terminating signal both do.
    void Shutdown();

private:
    void Bell() override;
    void ShowNow() override;
    void IdleWait(std::int64_t deadline_us);
    void NestedEntry();
    std::int64_t NextDue(std::int64_t now_us) const;
    bool TickWatched(std::int64_t now_us) const;
    bool TimerHooked() const;
    void RaiseTimer();
    void HandleSignal(int sig);
    bool ServiceAll(std::int64_t now_us);
    void UpdatePointer();

    Presenter& presenter_;
    Clock& clock_;
    CommandLine args_;
    Console console_;
    Keyboard keyboard_;
    Mouse mouse_;
    ExitChain exits_;
    IoBus bus_;
    Heap heap_;
    BiosData bios_;
    FileOps* files_ = &HostFileOps();
    PortDiagnosis port_diagnosis_;
    std::unique_ptr<SignalWatch> signals_;
    InputSink* input_ = nullptr;
    std::vector<EventSource*> sources_;
    std::vector<pollfd> poll_fds_;
    bool in_entry_ = false;
    int quiet_entries_ = 0;
    // Since the last service: whether the program touched a port or the Pc
    // waited (either may have changed what a source has to do), and the
    // room in the key buffer and the time then.
    bool look_again_ = true;
    std::size_t serviced_key_room_ = 0;
    std::int64_t serviced_us_ = 0;
    int nested_quiet_entries_ = 0;
    std::uint32_t last_tick_ = 0;
    std::int64_t tick_watched_until_us_ = 0;
    std::uint64_t shown_version_ = 0;
    std::int64_t last_show_us_ = 0;
    PointerCell shown_pointer_{};
    std::uint64_t typed_seen_ = 0;
};

}  // namespace etacs::platform
