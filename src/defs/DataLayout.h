#pragma once
// The telephone's data areas that a technician services: their sizes and
// telephone addresses, the program's copy of them (the data image), the
// two ways areas are numbered, and the layout of the save and load files.
// The program and etacs-defs both read and write the files by this layout.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace etacs::defs {

inline constexpr std::size_t kCustomerSize = 78;
inline constexpr std::size_t kCountryRecordSize = 138;
inline constexpr std::size_t kCountryRecords = 4;
inline constexpr std::size_t kRadioSize = 163;

// Telephone addresses of the areas' first bytes.
inline constexpr std::uint16_t kCustomerBase = 0x2E40;
inline constexpr std::uint16_t kCountryBase = 0x271A;  // the record number byte
inline constexpr std::uint16_t kRadioBase = 0x2F00;

// A country record is in use when either of its two marks holds this.
inline constexpr std::uint8_t kRecordInUse = 12;

// Each byte stands for one byte at a fixed telephone address.
struct DataImage {
    std::array<std::uint8_t, kCustomerSize> CustomerData{};
    std::array<std::array<std::uint8_t, kCountryRecordSize>, kCountryRecords> CountryData{};
    std::array<std::uint8_t, kRadioSize> RadioParameters{};

    DataImage() { Clear(); }
    // All bytes 0, each country record's byte 0 its number.
    void Clear() {
        CustomerData.fill(0);
        for (std::size_t k = 0; k < kCountryRecords; ++k) {
            CountryData[k].fill(0);
            CountryData[k][0] = static_cast<std::uint8_t>(k);
        }
        RadioParameters.fill(0);
    }
    // Pre: record < 4.
    bool CountryRecordInUse(std::size_t record) const {
        return CustomerData[2 * record] == kRecordInUse ||
               CustomerData[2 * record + 1] == kRecordInUse;
    }
};

// The areas as an editor definition numbers them, in a field's area byte:
// each country record is an area of its own. Any other number holds no
// bytes (a field of it is a label alone). Not the link's numbers
// (LinkArea).
namespace editor_area {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kCustomer = 1;
inline constexpr std::uint8_t kFirstCountry = 2;  // country record 0; 3-5 records 1-3
inline constexpr std::uint8_t kRadio = 6;
}  // namespace editor_area

// The telephone bytes an editor area holds.
struct AreaBytes {
    std::uint16_t first;
    std::size_t size;
    std::string_view what;   // "the customer data"
    std::string_view title;  // "Customer data", heading what is told of it
};

// Nothing for a number without bytes (any but 1-6).
std::optional<AreaBytes> BytesOfArea(std::uint8_t editor_area);

// The image's bytes of an editor area; empty for a number without bytes.
std::span<std::uint8_t> AreaOfImage(DataImage& image, std::uint8_t editor_area);
std::span<const std::uint8_t> AreaOfImage(const DataImage& image, std::uint8_t editor_area);

// The areas as the link numbers them and as an operation names the ones it
// works on: the country records are one area. Not the editor's numbers
// (editor_area).
enum class LinkArea : std::uint8_t { Customer = 1, Radio = 2, Country = 3 };

class AreaSet {
public:
    constexpr AreaSet() = default;
    constexpr AreaSet(std::initializer_list<LinkArea> areas) {
        for (LinkArea a : areas) bits_ = static_cast<std::uint8_t>(bits_ | Bit(a));
    }
    constexpr bool Contains(LinkArea a) const { return (bits_ & Bit(a)) != 0; }
    friend constexpr bool operator==(AreaSet, AreaSet) = default;

private:
    static constexpr std::uint8_t Bit(LinkArea a) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(a));
    }
    std::uint8_t bits_ = 0;
};

inline constexpr LinkArea CustomerArea = LinkArea::Customer;
inline constexpr LinkArea RadioArea = LinkArea::Radio;
inline constexpr LinkArea CountryArea = LinkArea::Country;

// The save and load files: a 16-character identification, then the areas'
// bytes exactly as they stand in the image. No length, no checksum, no
// date; bytes past the body are ignored when a file is read.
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

std::string_view IdentificationOf(DataFileKind kind);

// The kind whose identification the 16 bytes are exactly; none otherwise.
std::optional<DataFileKind> KindOfIdentification(std::string_view bytes);

// The editor areas a file of the kind holds after its identification, in
// file order.
std::span<const std::uint8_t> AreasOfDataFile(DataFileKind kind);

// Offsets of the bodies.
inline constexpr std::size_t kCustomerOffset = kIdentificationSize;
inline constexpr std::size_t kCountryOffset = kCustomerOffset + kCustomerSize;
inline constexpr std::size_t kCountryBytes = kCountryRecords * kCountryRecordSize;
inline constexpr std::size_t kRadioOffset = kIdentificationSize;

// Whole files: 646 and 179 bytes.
inline constexpr std::size_t kCustomerFileSize = kCountryOffset + kCountryBytes;
inline constexpr std::size_t kRadioFileSize = kRadioOffset + kRadioSize;
static_assert(kCustomerFileSize == 646 && kRadioFileSize == 179);

inline constexpr std::size_t FileSizeOf(DataFileKind kind) {
    return kind == DataFileKind::Radio ? kRadioFileSize : kCustomerFileSize;
}

// Where the configuration's load stamps the date: tens and units of the
// year, tens and units of the month, a digit's value in each byte.
inline constexpr std::size_t kDateStampByte = 55;

}  // namespace etacs::defs
