#include "app/Globals.h"

namespace etacs::app {

std::uint8_t TestMode = 0;
data::FileNameDefaults DefaultFileNames;

void ResetGlobals() {
    TestMode = 0;
    DefaultFileNames = data::FileNameDefaults{};
}

}  // namespace etacs::app
