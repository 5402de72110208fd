#pragma once
// Saving the data image to its files and loading it back. Every result is
// the number of the message the user sees (0: done), so the callers only
// pass it on.

#include <cstdint>
#include <string>

#include "data/DataFileFormat.h"
#include "data/DataImage.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"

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

// The host's name for a name typed in code page 437: the same characters
// in UTF-8, so that Å in a prompt is Å in the folder listing.
std::string HostFileName(const std::string& cp437_name);

// True when the file can be opened for reading; false for an empty name.
bool FileExists(platform::FileOps& ops, const std::string& name);

// Customer and country data when areas has the customer area (as a
// configuration when the name, as typed, contains ".CNF"), else radio
// parameters when it has the radio area, else an empty file. A file the
// name already had is replaced only once the new one is complete.
std::uint16_t WriteSaveFile(platform::FileOps& ops, const std::string& name, AreaSet areas,
                            const DataImage& image);

// The kind is the file's identification, whatever its name. The image
// changes only when the whole body has been read; a configuration then
// gets today's date stamped into its customer data.
// loaded: when given, the kind of the file that was loaded.
std::uint16_t ReadLoadFile(platform::FileOps& ops, const std::string& name, DataImage& image,
                           platform::Date today, DataFileKind* loaded = nullptr);

// Tens and units of the year, tens and units of the month, as digit values.
void StampDate(DataImage& image, platform::Date today);

}  // namespace etacs::data
