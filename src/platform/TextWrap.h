#pragma once
// Text laid out in lines of a width, for what the program writes outside
// its 80x25 screen.

#include <string>
#include <string_view>
#include <vector>

namespace etacs::platform {

// The lines of text laid out for a terminal `width` characters wide: broken
// at spaces, a word longer than a whole line cut where the line ends. None
// for a width below 1.
std::vector<std::string> WrapWords(std::string_view text, int width);

}  // namespace etacs::platform
