#include "defs/DataFields.h"

#include <algorithm>

namespace etacs::defs {

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<DataField> DataFieldsOf(const EditorList& editor, std::span<const std::uint8_t> areas) {
    std::vector<DataField> fields;
    for (const EditorRecord& r : editor) {
        const std::optional<FieldKind> field_kind = KindOf(r.char_set);
        const std::optional<AreaBytes> area = BytesOfArea(r.area);
        if (!field_kind || !area || std::find(areas.begin(), areas.end(), r.area) == areas.end())
            continue;
        const auto offset = OffsetInArea(*field_kind, r.length, r.address, area->first, area->size);
        if (!offset) continue;
        fields.push_back({r.page, r.area, TrimBlanks(r.Label()), *field_kind, r.char_set, r.length,
                          *offset, BytesCovered(*field_kind, r.length), IsShownField(r)});
    }
    return fields;
}

std::vector<DataField> DataFieldsOf(const EditorList& editor, DataFileKind kind) {
    return DataFieldsOf(editor, AreasOfDataFile(kind));
}

}  // namespace etacs::defs
