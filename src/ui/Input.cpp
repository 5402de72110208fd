#include "ui/Input.h"

#include <memory>

#include "platform/Console.h"
#include "ui/Switches.h"

namespace etacs::ui {

InputDevice* SystemInput = nullptr;

namespace {
constexpr std::uint8_t kMouseVector = 0x33;
// The scan lines of the normal underline cursor in the 80x25 modes, as the
// video parameter table gives them: 8-line colour cells, 14-line monochrome.
constexpr platform::CursorShape kColourCursor{6, 7};
constexpr platform::CursorShape kMonoCursor{11, 12};
// Bit 5 of the start line switches the cursor off.
constexpr platform::CursorShape kNoCursor{0x20, 0};

std::unique_ptr<InputDevice>& Instance() {
    static std::unique_ptr<InputDevice> instance;
    return instance;
}
}  // namespace

InputDevice::InputDevice(platform::Pc& pc) : pc_(pc) {
    MouseInit();
    ShowTextCursor();
}

InputDevice::~InputDevice() {
    MouseDisable();
}

void InputDevice::MouseInit() {
    mouse_ = {};
    const platform::FarPointer vector = pc_.Bus().GetVector(kMouseVector);
    if (vector == platform::FarPointer{}) return;
    mouse_.Present = pc_.Pointer().Reset();
    if (mouse_.Present) {
        MouseX();
        MouseY();
    }
}

void InputDevice::MouseDisable() {
    HideMousePointer();
    mouse_.Present = false;
}

void InputDevice::MousePoll() {
    if (!mouse_.Present) return;
    const platform::MouseStatus s = pc_.ReadMouse();
    mouse_.X = s.x;
    mouse_.Y = s.y;
    mouse_.LeftDown = (s.buttons & 1) != 0;
    mouse_.RightDown = (s.buttons & 2) != 0;
}

void InputDevice::ShowMousePointer() {
    if (!mouse_.Present || mouse_.PointerShown) return;
    pc_.Pointer().ShowPointer();
    mouse_.PointerShown = true;
}

void InputDevice::HideMousePointer() {
    if (!mouse_.Present || !mouse_.PointerShown) return;
    pc_.Pointer().HidePointer();
    mouse_.PointerShown = false;
}

std::uint16_t InputDevice::MouseX() {
    MousePoll();
    return mouse_.X;
}

std::uint16_t InputDevice::MouseY() {
    MousePoll();
    return mouse_.Y;
}

bool InputDevice::MouseButtonDown() {
    MousePoll();
    return mouse_.LeftDown || mouse_.RightDown;
}

bool InputDevice::PollInput(std::uint8_t& ch, std::uint8_t& scan, const HotZoneList& zones) {
    ch = kNothing;
    scan = kNothing;
    if (pc_.KeyPressed()) {
        ch = pc_.ReadKey();
        scan = ch == 0 ? pc_.ReadKey() : 0;
        return true;
    }
    // With no zones the mouse is not even asked.
    if (zones.Empty() || !MouseButtonDown()) return false;
    for (std::size_t i = 0; i < zones.Size(); ++i) {
        const HotZone& zone = zones.NewestFirst(i);
        const auto column = static_cast<std::uint16_t>(MouseX() / 8 + 1);
        const auto row = static_cast<std::uint16_t>(MouseY() / 8 + 1);
        if (zone.Contains(column, row)) {
            ch = zone.KeyChar;
            scan = zone.KeyScan;
            return true;
        }
    }
    return false;
}

bool FreshInput::Poll(std::uint8_t& ch, std::uint8_t& scan, const HotZoneList& zones) {
    static const HotZoneList kNoZones;
    if (stale_) stale_ = input_.MouseButtonDown();
    return input_.PollInput(ch, scan, stale_ ? kNoZones : zones);
}

bool FreshInput::ButtonDown() {
    const bool down = input_.MouseButtonDown();
    if (!down) stale_ = false;
    return down && !stale_;
}

void InputDevice::ShowTextCursor() {
    platform::Console& screen = pc_.Screen();
    screen.SetCursorShape(screen.StartMode() == platform::VideoMode::Monochrome ? kMonoCursor
                                                                                : kColourCursor);
    screen.SetCursorVisible(true);
}

void InputDevice::HideTextCursor() {
    pc_.Screen().SetCursorShape(kNoCursor);
}

void StartInput(platform::Pc& pc) {
    pc.Exits().Register("input", [] {
        Instance().reset();
        SystemInput = nullptr;
    });
    Instance() = std::make_unique<InputDevice>(pc);
    SystemInput = Instance().get();
    if (SwitchPresent(pc.Args(), "/NM")) {
        SystemInput->MouseDisable();
        pc.GiveUpMouse();
    }
}

}  // namespace etacs::ui
