#include "app/Globals.h"

namespace etacs::app {

std::uint8_t TestMode = 0;
ui::FileNameDefaults DefaultFileNames;

void ResetGlobals() {
    TestMode = 0;
    DefaultFileNames = ui::FileNameDefaults{};
}

}  // namespace etacs::app
