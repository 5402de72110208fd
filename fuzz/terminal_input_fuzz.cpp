// Arbitrary bytes from the terminal, at arbitrary times, into the input
// decoder: no byte may crash it, overfill the key buffer or put the mouse
// outside the screen, and whatever is pending must end by its due time.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Invariant.h"
#include "platform/Console.h"
#include "platform/TerminalInput.h"

namespace {

using etacs::platform::kColumns;
using etacs::platform::Keyboard;
using etacs::platform::kNever;
using etacs::platform::kRows;
using etacs::platform::Mouse;
using etacs::platform::TerminalInput;

using etacs::fuzz::Fail;

void Drain(Keyboard& keys) {
    std::size_t held = 0;
    while (keys.KeyPressed()) {
        // An extended key takes one place but reads as two bytes.
        if (keys.ReadKey() == 0 && keys.KeyPressed()) keys.ReadKey();
        if (++held > Keyboard::kCapacity) Fail("more keys than the buffer holds");
    }
}

void Check(const Mouse& mouse) {
    const auto status = mouse.Status();
    if (status.x % Mouse::kUnitsPerCell != 0 || status.y % Mouse::kUnitsPerCell != 0)
        Fail("mouse position between cells");
    if (mouse.PointerColumn() < 0 || mouse.PointerColumn() >= kColumns || mouse.PointerRow() < 0 ||
        mouse.PointerRow() >= kRows)
        Fail("mouse outside the screen");
    if (status.buttons & ~0x07) Fail("a button the driver does not have");
}

}  // namespace

// Every 8th byte is not input but the time that passes before the next
// seven, from nothing to well past the Esc delay; when it is odd, the
// program reads the keys typed so far, so the buffer also fills up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Keyboard keys;
    Mouse mouse(true);
    TerminalInput input(keys, mouse);
    std::int64_t now_us = 0;
    for (std::size_t at = 0; at < size; at += 8) {
        now_us += static_cast<std::int64_t>(data[at]) * 500;
        input.Tick(now_us);
        if (data[at] & 1) Drain(keys);
        const std::size_t n = std::min<std::size_t>(7, size - at - 1);
        input.Feed({data + at + 1, n}, now_us);
        Check(mouse);
        const std::int64_t due = input.NextDueUs();
        if (due != kNever && due > now_us + TerminalInput::kEscDelayUs)
            Fail("pending for longer than the Esc delay");
    }
    input.Tick(now_us + TerminalInput::kEscDelayUs);
    if (input.NextDueUs() != kNever) Fail("a sequence outlived its delay");
    Drain(keys);
    Check(mouse);
    return 0;
}
