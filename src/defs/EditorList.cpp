#include "defs/EditorList.h"

#include <array>
#include <map>

#include "defs/Cp437Text.h"
#include "defs/DataLayout.h"
#include "defs/RecordFile.h"

namespace etacs::defs {

namespace {

// By editor area number.
constexpr std::array<std::string_view, editor_area::kRadio + 1> kAreaNames = {
    "none", "customer", "country 1", "country 2", "country 3", "country 4", "radio"};

std::string TrimmedLabel(const EditorRecord& r) {
    std::string label = r.Label();
    // Labels are padded so that the values of a page line up; a message
    // names the field by its words.
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
}

}  // namespace

std::string_view AreaName(std::uint8_t area) {
    return area < kAreaNames.size() ? kAreaNames[area] : std::string_view{};
}

std::optional<std::uint8_t> AreaByName(std::string_view name) {
    for (std::size_t a = editor_area::kNone; a < kAreaNames.size(); ++a) {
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
