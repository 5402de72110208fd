#include "defs/EditorList.h"

#include <array>
#include <map>

#include "data/DataImage.h"
#include "defs/Cp437Text.h"
#include "defs/RecordFile.h"

namespace etacs::defs {

namespace {

constexpr std::uint8_t kNoArea = 0;
constexpr std::uint8_t kCustomerArea = 1;
constexpr std::uint8_t kFirstCountryArea = 2;
constexpr std::uint8_t kRadioArea = 6;

constexpr std::array<std::string_view, kRadioArea + 1> kAreaNames = {
    "none", "customer", "country 1", "country 2", "country 3", "country 4", "radio"};
constexpr std::array<std::string_view, data::kCountryRecords> kCountryWhat = {
    "country data 1", "country data 2", "country data 3", "country data 4"};

std::string TrimmedLabel(const EditorRecord& r) {
    std::string label = r.Label();
    // Labels are padded so that the values of a page line up; a message
    // names the field by its words.
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
}

}  // namespace

std::optional<AreaBytes> BytesOfArea(std::uint8_t area) {
    if (area == kCustomerArea)
        return AreaBytes{data::kCustomerBase, data::kCustomerSize, "the customer data"};
    if (area == kRadioArea)
        return AreaBytes{data::kRadioBase, data::kRadioSize, "the radio parameters"};
    if (area >= kFirstCountryArea && area < kFirstCountryArea + data::kCountryRecords)
        return AreaBytes{data::kCountryBase, data::kCountryRecordSize,
                         kCountryWhat[area - kFirstCountryArea]};
    return std::nullopt;
}

std::string_view AreaName(std::uint8_t area) {
    return area < kAreaNames.size() ? kAreaNames[area] : std::string_view{};
}

std::optional<std::uint8_t> AreaByName(std::string_view name) {
    for (std::size_t a = kNoArea; a < kAreaNames.size(); ++a) {
        if (kAreaNames[a] == name) return static_cast<std::uint8_t>(a);
    }
    return std::nullopt;
}

std::vector<EditorPage> PagesOfList(const EditorList& list) {
    std::vector<EditorPage> pages;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == 0 || list[i].page != list[i - 1].page) pages.push_back({list[i].page, 0});
    }
    return pages;
}

std::vector<std::string> NameEditorEntries(const EditorList& list) {
    std::vector<std::string> names(list.size());
    std::map<std::uint8_t, int> places;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EditorRecord& r = list[i];
        names[i] = "page " + std::to_string(r.page) + " field " + std::to_string(++places[r.page]) +
                   " (" + TomlString(TrimmedLabel(r)) + ")";
    }
    return names;
}

EditorFileRead ReadEditorFile(std::span<const std::uint8_t> bytes) {
    EditorFileRead read;
    read.list = ReadRecords<kEditorRecordSize>(bytes, read.found, DecodeEditorRecord);
    return read;
}

std::vector<std::uint8_t> WriteEditorFile(const EditorList& list) {
    return WriteRecords<kEditorRecordSize>(list, EncodeEditorRecord);
}

EntryNames EditorFileNames(const EditorList& list) {
    return RecordFileNames<kEditorRecordSize>(NameEditorEntries(list));
}

}  // namespace etacs::defs
