#include "ui/StopRequest.h"

#include "platform/Chars.h"

namespace etacs::ui {

namespace {
using platform::chars::kEsc;
}  // namespace

StopRequest::StopRequest(InputDevice& input, const FrameWindow& box)
    : input_(input), fresh_(input) {
    std::uint8_t ch = kNothing;
    std::uint8_t scan = kNothing;
    const HotZoneList no_zones;
    while (input_.PollInput(ch, scan, no_zones)) {
    }
    box_.Add(HotZone::Init(box.Left, box.Top, box.Right, box.Bottom, kEsc, 0));
}

bool StopRequest::Asked() {
    std::uint8_t ch = kNothing;
    std::uint8_t scan = kNothing;
    // Each poll takes one key; a button held on the box answers every poll,
    // so the first Esc ends the look.
    while (!asked_ && fresh_.Poll(ch, scan, box_)) asked_ = ch == kEsc && scan == 0;
    return asked_;
}

}  // namespace etacs::ui
