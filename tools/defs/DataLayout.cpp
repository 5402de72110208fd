/*
 * Ties the editor's area numbers 1 to 6 to their bytes in the data image and to their place in a
 * data file. AreasOfDataKind says which areas a kind holds; ReadDataFile and WriteDataFile walk
 * that list and copy each area between image and file, and DataFieldsOf uses it to pick the editor
 * fields that show those areas. Reading and writing share FileOffsetOf, so they cannot disagree on
 * where an area stands. Bytes past the body travel along in trailing.
 */
#include "DataLayout.h"

#include <algorithm>
#include <array>

namespace etacs::defs {

namespace {

using data::DataFileKind;

constexpr std::uint8_t kCustomerArea = 1;
// The country records are areas 2 to 5, so area minus this is the record's index.
constexpr std::uint8_t kFirstCountryArea = 2;
constexpr std::uint8_t kRadioArea = 6;

constexpr std::array<std::uint8_t, 5> kCustomerFileAreas = {1, 2, 3, 4, 5};
constexpr std::array<std::uint8_t, 1> kRadioFileAreas = {kRadioArea};

struct KindNames {
    DataFileKind kind;
    std::string_view name;
    std::string_view what;
};
// Looked up by the enum's value, so the rows must keep the order of DataFileKind.
constexpr std::array<KindNames, 3> kKindNames = {{
    {DataFileKind::Configuration, "configuration", "the configuration"},
    {DataFileKind::Station, "station", "the station data"},
    {DataFileKind::Radio, "radio", "the radio parameters"},
}};

// One body for both forms of AreaOfImage: the caller names Byte, const or not, and Image follows
// from the argument.
template <typename Byte, typename Image>
std::span<Byte> AreaBytesOf(Image& image, std::uint8_t area) {
    if (area == kCustomerArea) return image.CustomerData;
    if (area == kRadioArea) return image.RadioParameters;
    // Whatever is neither customer nor radio is taken as a country: area 2 gives record 0, area 5
    // record 3. This is why the area must be 1 to 6.
    return image.CountryData[area - kFirstCountryArea];
}

// Where an area of the kind's file starts.
std::size_t FileOffsetOf(std::uint8_t area) {
    if (area == kCustomerArea) return data::kCustomerOffset;
    if (area == kRadioArea) return data::kRadioOffset;
    // Area 4, for example, starts two records after kCountryOffset.
    return data::kCountryOffset + (area - kFirstCountryArea) * data::kCountryRecordSize;
}

}  // namespace

std::string_view DataKindName(DataFileKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)].name;
}

std::string_view DataKindWhat(DataFileKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)].what;
}

std::optional<DataFileKind> DataKindByName(std::string_view name) {
    for (const KindNames& k : kKindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

std::span<const std::uint8_t> AreasOfDataKind(DataFileKind kind) {
    // Configuration and station files hold the same five areas and differ here only in their
    // identification and size lookup.
    if (kind == DataFileKind::Radio) return kRadioFileAreas;
    return kCustomerFileAreas;
}

std::span<std::uint8_t> AreaOfImage(data::DataImage& image, std::uint8_t area) {
    return AreaBytesOf<std::uint8_t>(image, area);
}

std::span<const std::uint8_t> AreaOfImage(const data::DataImage& image, std::uint8_t area) {
    return AreaBytesOf<const std::uint8_t>(image, area);
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text that is empty or all blanks ends here; substr would throw on npos as its start.
    if (first == std::string_view::npos) return {};
    // For "  AB " first is 2 and the last non-blank is at 3, so 3 - 2 + 1 = 2 characters are kept.
    // Blanks inside the text stay.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<DataField> DataFieldsOf(const EditorList& editor, DataFileKind kind) {
    const std::span<const std::uint8_t> areas = AreasOfDataKind(kind);
    std::vector<DataField> fields;
    for (const editor::EditorRecord& r : editor) {
        const std::optional<editor::FieldKind> field_kind = editor::KindOf(r.char_set);
        const std::optional<AreaBytes> area = BytesOfArea(r.area);
        // Leaves out records whose character set makes no field, whose area is unknown, or whose
        // area this kind of file does not hold.
        if (!field_kind || !area || std::find(areas.begin(), areas.end(), r.area) == areas.end())
            continue;
        // Turns the record's address into an offset from the area's start; a field without one is
        // not bound to the area's bytes and is skipped.
        const auto offset =
            editor::OffsetInArea(*field_kind, r.length, r.address, area->first, area->size);
        if (!offset) continue;
        // The values are given by position, so they must follow the order of DataField's members.
        fields.push_back({r.page, r.area, TrimBlanks(r.Label()), *field_kind, r.char_set, r.length,
                          *offset, editor::BytesCovered(*field_kind, r.length)});
    }
    return fields;
}

std::vector<std::uint8_t> WriteDataFile(const DataContent& content) {
    const std::string_view id = data::IdentificationOf(content.kind);
    // Made at full body size and zero-filled first, because the areas are then copied to fixed
    // offsets and not appended.
    std::vector<std::uint8_t> file(data::FileSizeOf(content.kind));
    std::copy(id.begin(), id.end(), file.begin());
    for (std::uint8_t area : AreasOfDataKind(content.kind)) {
        const std::span<const std::uint8_t> bytes = AreaOfImage(content.image, area);
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(FileOffsetOf(area)));
    }
    // Has to follow the areas: the end of the vector is the end of the body only until this
    // insert.
    file.insert(file.end(), content.trailing.begin(), content.trailing.end());
    return file;
}

std::optional<DataContent> ReadDataFile(std::span<const std::uint8_t> file, std::string& error) {
    const std::size_t id_size = std::min(file.size(), data::kIdentificationSize);
    const std::optional<DataFileKind> kind =
        data::KindOfIdentification({reinterpret_cast<const char*>(file.data()), id_size});
    if (!kind) {
        error = "is no data file: it starts with none of the identifications \"" +
                std::string(data::kConfigurationId) + "\" (configuration), \"" +
                std::string(data::kStationId) + "\" (station data) and \"" +
                std::string(data::kRadioId) + "\" (radio parameters)";
        return std::nullopt;
    }
    const std::size_t size = data::FileSizeOf(*kind);
    // Every area copy below counts on the body being complete.
    if (file.size() < size) {
        error = "the file ends after " + std::to_string(file.size()) + " of the " +
                std::to_string(size) + " bytes of " + std::string(DataKindWhat(*kind));
        return std::nullopt;
    }
    DataContent content;
    content.kind = *kind;
    for (std::uint8_t area : AreasOfDataKind(*kind)) {
        const std::span<std::uint8_t> bytes = AreaOfImage(content.image, area);
        std::copy_n(file.begin() + static_cast<long>(FileOffsetOf(area)), bytes.size(),
                    bytes.begin());
    }
    content.trailing.assign(file.begin() + static_cast<long>(size), file.end());
    return content;
}

}  // namespace etacs::defs
