#pragma once
// The numbered error messages the error box shows, one line per row.

#include <cstdint>
#include <string>
#include <vector>

namespace etacs::ui {

// Empty for a number that has no message.
std::vector<std::string> ErrorMessageLines(std::int16_t number);

}  // namespace etacs::ui
