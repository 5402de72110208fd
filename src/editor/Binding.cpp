#include "editor/Binding.h"

#include <span>

namespace etacs::editor {

namespace {
// The area's bytes and the telephone address of its first one, or empty.
std::span<std::uint8_t> AreaBytes(data::DataImage& image, std::uint8_t area, std::uint16_t& base) {
    switch (area) {
    case 1:
        base = data::kCustomerBase;
        return image.CustomerData;
    case 2:
    case 3:
    case 4:
    case 5:
        base = data::kCountryBase;
        return image.CountryData[area - 2u];
    case 6:
        base = data::kRadioBase;
        return image.RadioParameters;
    default:
        return {};
    }
}
}  // namespace

void BindEditorFields(FieldEditor& editor, data::DataImage& image) {
    for (EditorField& f : editor.Fields) {
        FieldEditor::Bind(f, nullptr);
        std::uint16_t base = 0;
        const std::span<std::uint8_t> bytes = AreaBytes(image, f.Area, base);
        if (bytes.empty() || !f.Kind) continue;
        const auto offset = defs::OffsetInArea(*f.Kind, f.Length, f.Address, base, bytes.size());
        if (offset) FieldEditor::Bind(f, bytes.data() + *offset);
    }
}

}  // namespace etacs::editor
