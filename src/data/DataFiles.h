#pragma once
// Saving the data image to its files and loading it back, in the working
// folder. Every result is the message the user sees, with its cause (no
// error: done), so the callers only pass it on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/WorkingFolder.h"
#include "defs/DataLayout.h"
#include "platform/Clock.h"
#include "platform/ReplacingFile.h"
#include "ui/ErrorMessages.h"

namespace etacs::data {

namespace file_result {
inline constexpr std::uint16_t kOk = 0;
inline constexpr std::uint16_t kIncorrectVersion = 14;
inline constexpr std::uint16_t kCannotCreate = 15;
inline constexpr std::uint16_t kWriteFailed = 16;
inline constexpr std::uint16_t kCloseFailed = 17;
inline constexpr std::uint16_t kCannotOpen = 18;
inline constexpr std::uint16_t kReadFailed = 19;
inline constexpr std::uint16_t kLoadCloseFailed = 20;
inline constexpr std::uint16_t kEmptyName = 99;
}  // namespace file_result

// The configuration the program loads at start, from the working folder.
inline constexpr const char* kConfigurationFile = "TYPEQ7R2.CNF";

// Error 18 for a configuration the folder does not hold at all: the
// folder, and where a default lies that can be copied there (shipped: the
// first installed copy, nothing when there is none; looked_in: the folders
// searched).
ui::ErrorReport MissingConfiguration(const WorkingFolder& folder, const std::string& name,
                                     const std::optional<std::string>& shipped,
                                     const std::string& looked_in);

// True when the typed name's file in the folder can be opened for reading;
// false for an empty name, a name that leaves the folder and a symbolic
// link.
bool FileExists(const WorkingFolder& folder, const std::string& name);

// Why a save under the typed name would be refused, found before anything
// is written or asked: an empty name (99), a name that leaves the folder
// or a file that may not be replaced (15). No error when the save may go
// ahead.
ui::ErrorReport SaveRefusal(const WorkingFolder& folder, const std::string& name);

// Writes the typed name's file as a whole: body writes the contents,
// false at the first write that failed. A file the name already had is
// replaced only once the new one is complete. 99, 15, 16 or 17 with the
// cause, or no error.
ui::ErrorReport SaveWhole(const WorkingFolder& folder, const std::string& name,
                          const std::function<bool(platform::ReplacingFile&)>& body);

// Customer and country data when areas has the customer area (as a
// configuration when the name, as typed, contains ".CNF"), else radio
// parameters when it has the radio area, else an empty file.
ui::ErrorReport WriteSaveFile(const WorkingFolder& folder, const std::string& name,
                              defs::AreaSet areas, const defs::DataImage& image);

// The kind is the file's identification, whatever its name. The image
// changes only when the whole body has been read; a configuration then
// gets today's date stamped into its customer data.
// loaded: when given, the kind of the file that was loaded.
ui::ErrorReport ReadLoadFile(const WorkingFolder& folder, const std::string& name,
                             defs::DataImage& image, platform::Date today,
                             defs::DataFileKind* loaded = nullptr);

// Tens and units of the year, tens and units of the month, as digit values.
void StampDate(defs::DataImage& image, platform::Date today);

}  // namespace etacs::data
