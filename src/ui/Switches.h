#pragma once
// Command-line switches and the code page 437 upper case they are compared
// in. They sit here, below the program shell, because the display and input
// start-ups and the menus ask them too.

#include <cstdint>
#include <string_view>

#include "platform/CommandLine.h"

namespace etacs::ui {

// True when text, upper-cased, occurs anywhere in an upper-cased parameter.
// The parameters are read afresh on every call.
bool SwitchPresent(const platform::CommandLine& args, std::string_view text);

}  // namespace etacs::ui
