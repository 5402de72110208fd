#include "editor/Binding.h"

#include <span>

namespace etacs::editor {

void BindEditorFields(FieldEditor& editor, defs::DataImage& image) {
    for (EditorField& f : editor.Fields) {
        FieldEditor::Bind(f, nullptr);
        const std::optional<defs::AreaBytes> area = defs::BytesOfArea(f.Area);
        if (!area || !f.Kind) continue;
        const auto offset =
            defs::OffsetInArea(*f.Kind, f.Length, f.Address, area->first, area->size);
        if (offset) FieldEditor::Bind(f, defs::AreaOfImage(image, f.Area).data() + *offset);
    }
}

}  // namespace etacs::editor
