#pragma once
// Whether the technician asks an exchange with the telephone to stop: Esc,
// or a click on the box that shows it. An exchange takes no other keys:
// what is typed meanwhile is dropped, and so is what was typed before the
// watch began, which was meant for what came before (an Esc among it does
// not stop what the technician has only just asked for).

#include "ui/FrameWindow.h"
#include "ui/HotZone.h"
#include "ui/Input.h"

namespace etacs::ui {

class StopRequest {
public:
    // Pre: input outlives the watch; box is open on the screen.
    StopRequest(InputDevice& input, const FrameWindow& box);

    // Takes what has come since the last look; true from the first Esc or
    // click on the box on.
    bool Asked();

private:
    InputDevice& input_;
    FreshInput fresh_;
    HotZoneList box_;
    bool asked_ = false;
};

}  // namespace etacs::ui
