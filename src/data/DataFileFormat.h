#pragma once
// The save and load files of the data image: a 16-character identification,
// then the area bytes exactly as they stand in the image. No length, no
// checksum, no date; bytes past the body are ignored when a file is read.
// The program and etacs-defs both read and write these files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/DataImage.h"

namespace etacs::data {

enum class DataFileKind : std::uint8_t {
    Configuration,  // customer and country data, loaded at start; stamps the date
    Station,        // customer and country data
    Radio,          // radio parameters
};

inline constexpr std::size_t kIdentificationSize = 16;

inline constexpr std::string_view kConfigurationId = "Q7R2CONFGR1AU*U*";
inline constexpr std::string_view kStationId = "Q7R2DATA R1AU*U*";
inline constexpr std::string_view kRadioId = "Q7R2RADIOR1AU*U*";

static_assert(kConfigurationId.size() == kIdentificationSize &&
              kStationId.size() == kIdentificationSize && kRadioId.size() == kIdentificationSize);

// Offsets of the bodies.
inline constexpr std::size_t kCustomerOffset = kIdentificationSize;
inline constexpr std::size_t kCountryOffset = kCustomerOffset + kCustomerSize;
inline constexpr std::size_t kCountryBytes = kCountryRecords * kCountryRecordSize;
inline constexpr std::size_t kRadioOffset = kIdentificationSize;

// Whole files: 646 and 179 bytes.
inline constexpr std::size_t kCustomerFileSize = kCountryOffset + kCountryBytes;
inline constexpr std::size_t kRadioFileSize = kRadioOffset + kRadioSize;
static_assert(kCustomerFileSize == 646 && kRadioFileSize == 179);

// Where the configuration's load stamps the date: tens and units of the
// year, tens and units of the month, a digit's value in each byte.
inline constexpr std::size_t kDateStampByte = 55;

inline constexpr std::string_view IdentificationOf(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::Configuration:
        return kConfigurationId;
    case DataFileKind::Station:
        return kStationId;
    case DataFileKind::Radio:
        return kRadioId;
    }
    return {};
}

// The kind whose identification the 16 bytes are exactly; none otherwise.
inline std::optional<DataFileKind> KindOfIdentification(std::string_view bytes) {
    for (DataFileKind kind :
         {DataFileKind::Configuration, DataFileKind::Station, DataFileKind::Radio})
        if (bytes == IdentificationOf(kind)) return kind;
    return std::nullopt;
}

inline constexpr std::size_t FileSizeOf(DataFileKind kind) {
    return kind == DataFileKind::Radio ? kRadioFileSize : kCustomerFileSize;
}

}  // namespace etacs::data
