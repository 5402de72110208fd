#pragma once
// The numbered error messages the error box shows, one line per row.

#include <cstdint>
#include <string>
#include <vector>

namespace etacs::ui {

// The numbers the operations report by; the file operations' and the
// transfers' results are message numbers of their own (data::file_result,
// link::transfer).
namespace error {
inline constexpr std::uint16_t kNoResponse = 1;       // no test mode
inline constexpr std::uint16_t kOtherTelephone = 2;   // a type other than the one served
inline constexpr std::uint16_t kReceiveError = 4;     // an answer missing
inline constexpr std::uint16_t kSpeedNotChanged = 8;  // the speed change failed
inline constexpr std::uint16_t kPortNotOpened = 25;
}  // namespace error

// Empty for a number that has no message.
std::vector<std::string> ErrorMessageLines(std::int16_t number);

}  // namespace etacs::ui
