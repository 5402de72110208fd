#pragma once
// The numbered error messages the error box shows, one line per row.

#include <cstdint>
#include <string>
#include <vector>

namespace etacs::ui {

// The numbers the operations report by. The file operations' and the
// transfers' results are message numbers of their own (data::file_result,
// link::transfer), named there only: an operation that reports one of
// those, the ESN exchange's receive error too, uses that name.
namespace error {
inline constexpr std::uint16_t kNoResponse = 1;        // no test mode
inline constexpr std::uint16_t kOtherTelephone = 2;    // a type other than the one served
inline constexpr std::uint16_t kSpeedNotChanged = 8;   // the speed change failed
inline constexpr std::uint16_t kErrorInLoadFile = 21;  // a short-number line refused
inline constexpr std::uint16_t kNoShortNumbers = 22;
inline constexpr std::uint16_t kPortNotOpened = 25;
// An exchange the technician stopped: no message lines, so that its cause,
// what was done and what was not, has the whole box.
inline constexpr std::uint16_t kStopped = 100;
}  // namespace error

// Empty for a number that has no message.
std::vector<std::string> ErrorMessageLines(std::int16_t number);

// An error as the box shows it: its message, and below it what caused it
// (the file and its folder, the device, and the system's reason), in code
// page 437. The operations hand one up, and only the box's caller shows it.
struct ErrorReport {
    std::uint16_t Number = 0;  // the message; 0: no error
    std::string Cause;         // empty: the message alone
    // Further parts of the cause, each beginning a row of its own: what to
    // do about it, then what else is known.
    std::vector<std::string> More = {};
    explicit operator bool() const { return Number != 0; }
};

// A cause in rows of width characters: broken between words, a word longer
// than a row broken where a row ends; a control byte, which would steer the
// screen, shows as '?'.
std::vector<std::string> CauseLines(std::string text, std::size_t width);

// The report's cause and its further parts in at most rows rows of width
// characters, each part as CauseLines has it. When they do not all fit,
// each part gets its first row before any gets a second, in order.
std::vector<std::string> CauseRows(const ErrorReport& report, std::size_t width, std::size_t rows);

// The report as one line, for a technician to paste: the message's lines
// joined, the cause in brackets after them, its parts joined by "; ". Code
// page 437, without control bytes.
std::string ErrorLine(const ErrorReport& report);

}  // namespace etacs::ui
