#pragma once
// The program's one input poll over keyboard and mouse, the mouse pointer
// and the text cursor. The mouse acts only through click zones. There is one
// instance, SystemInput, from the input start-up to its exit step.

#include <cstdint>
#include <functional>

#include "platform/Pc.h"
#include "ui/HotZone.h"

namespace etacs::ui {

// What PollInput leaves in ch and scan when it returns false.
inline constexpr std::uint8_t kNothing = 254;

struct MouseState {
    // Driver units, 8 per cell: column = X / 8 + 1, row = Y / 8 + 1.
    std::uint16_t X = 0;
    std::uint16_t Y = 0;
    bool LeftDown = false;
    bool RightDown = false;
    // A driver answered at start and the mouse has not been disabled.
    bool Present = false;
    // Shown by this program and not hidden since.
    bool PointerShown = false;
};

class InputDevice {
public:
    // MouseInit, then the text cursor shown.
    explicit InputDevice(platform::Pc& pc);
    // The pointer is hidden and the mouse left alone from then on.
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    void MouseInit();
    void MouseDisable();
    void MousePoll();
    // At most one level deep: repeated shows or hides change nothing more.
    void ShowMousePointer();
    void HideMousePointer();
    // Each polls first.
    std::uint16_t MouseX();
    std::uint16_t MouseY();
    bool MouseButtonDown();

    // Never waits. True when a key was read (ch and scan as the BIOS gives
    // them: scan 0 for a character, ch 0 and the scan code for an extended
    // key) or a button is down over a zone (its key). False: ch = scan = 254.
    bool PollInput(std::uint8_t& ch, std::uint8_t& scan, const HotZoneList& zones);

    void ShowTextCursor();
    void HideTextCursor();

    const MouseState& Mouse() const { return mouse_; }

private:
    platform::Pc& pc_;
    MouseState mouse_;
};

// Turns the pointer one way for a scope and the other way at its end;
// nothing without an input device.
template <void (InputDevice::*Begin)(), void (InputDevice::*End)()>
class PointerScope {
public:
    explicit PointerScope(InputDevice* input) : input_(input) {
        if (input_) (input_->*Begin)();
    }
    ~PointerScope() {
        if (input_) (input_->*End)();
    }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    InputDevice* input_;
};
// Off the screen while a scope draws under it, on again after.
using PointerHidden = PointerScope<&InputDevice::HideMousePointer, &InputDevice::ShowMousePointer>;
// On the screen while a scope waits for the user, off again after.
using PointerShown = PointerScope<&InputDevice::ShowMousePointer, &InputDevice::HideMousePointer>;

// What a wait for the user runs between two polls that found nothing: the
// caller's receive step, which keeps the telephone's display image (and
// what shows it) current while the user reads the screen.
using IdleStep = std::function<void()>;

// The idle loop of every wait for the user: the idle step until answered,
// a test that never waits, says the user has answered. An answer already
// there costs no idle step.
template <class Answered>
void WaitUntil(Answered&& answered, const IdleStep& idle) {
    while (!answered()) idle();
}

// The input of one wait for the user's answer. A button already down when
// the wait begins belongs to the click that led to it (a button of the box
// before, a menu item): it answers nothing until it has been released and
// pressed again, so that one click never answers two questions. Keys are
// taken as they come.
class FreshInput {
public:
    explicit FreshInput(InputDevice& input) : input_(input), stale_(input.MouseButtonDown()) {}

    // PollInput, the zones passed over while the stale button is held.
    bool Poll(std::uint8_t& ch, std::uint8_t& scan, const HotZoneList& zones);
    // Poll until a key or a click comes, the idle step between.
    void Wait(std::uint8_t& ch, std::uint8_t& scan, const HotZoneList& zones,
              const IdleStep& idle) {
        WaitUntil([&] { return Poll(ch, scan, zones); }, idle);
    }
    // A button pressed since the wait began is down.
    bool ButtonDown();

private:
    InputDevice& input_;
    bool stale_;
};

// Set by the input start-up, cleared by its exit step.
extern InputDevice* SystemInput;

// Registers the exit step, builds SystemInput and, with "/nm" on the command
// line, disables the mouse for the whole run.
void StartInput(platform::Pc& pc);

}  // namespace etacs::ui
