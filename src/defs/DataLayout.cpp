#include "defs/DataLayout.h"

namespace etacs::defs {

namespace {

using editor_area::kCustomer;
using editor_area::kFirstCountry;
using editor_area::kRadio;

constexpr std::array<std::string_view, kCountryRecords> kCountryWhat = {
    "country data 1", "country data 2", "country data 3", "country data 4"};
constexpr std::array<std::string_view, kCountryRecords> kCountryTitles = {
    "Country data 1", "Country data 2", "Country data 3", "Country data 4"};

constexpr std::uint8_t kCustomerFileAreas[] = {kCustomer, kFirstCountry, kFirstCountry + 1,
                                               kFirstCountry + 2, kFirstCountry + 3};
constexpr std::uint8_t kRadioFileAreas[] = {kRadio};
static_assert(std::size(kCustomerFileAreas) == 1 + kCountryRecords);

bool IsCountryArea(std::uint8_t area) {
    return area >= kFirstCountry && area < kFirstCountry + kCountryRecords;
}

template <typename Byte, typename Image>
std::span<Byte> BytesOf(Image& image, std::uint8_t area) {
    if (area == kCustomer) return image.CustomerData;
    if (area == kRadio) return image.RadioParameters;
    if (IsCountryArea(area)) return image.CountryData[area - kFirstCountry];
    return {};
}

}  // namespace

std::optional<AreaBytes> BytesOfArea(std::uint8_t editor_area) {
    if (editor_area == kCustomer)
        return AreaBytes{kCustomerBase, kCustomerSize, "the customer data", "Customer data"};
    if (editor_area == kRadio)
        return AreaBytes{kRadioBase, kRadioSize, "the radio parameters", "Radio parameters"};
    if (IsCountryArea(editor_area)) {
        const std::size_t record = editor_area - kFirstCountry;
        return AreaBytes{kCountryBase, kCountryRecordSize, kCountryWhat[record],
                         kCountryTitles[record]};
    }
    return std::nullopt;
}

std::span<std::uint8_t> AreaOfImage(DataImage& image, std::uint8_t editor_area) {
    return BytesOf<std::uint8_t>(image, editor_area);
}

std::span<const std::uint8_t> AreaOfImage(const DataImage& image, std::uint8_t editor_area) {
    return BytesOf<const std::uint8_t>(image, editor_area);
}

std::string_view IdentificationOf(DataFileKind kind) {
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

std::optional<DataFileKind> KindOfIdentification(std::string_view bytes) {
    for (DataFileKind kind :
         {DataFileKind::Configuration, DataFileKind::Station, DataFileKind::Radio})
        if (bytes == IdentificationOf(kind)) return kind;
    return std::nullopt;
}

std::span<const std::uint8_t> AreasOfDataFile(DataFileKind kind) {
    if (kind == DataFileKind::Radio) return kRadioFileAreas;
    return kCustomerFileAreas;
}

}  // namespace etacs::defs
