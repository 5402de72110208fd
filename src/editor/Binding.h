#pragma once
// Binds every editor field to the image bytes its area and address name.

#include "defs/DataLayout.h"
#include "editor/FieldEditor.h"

namespace etacs::editor {

// A field stays unbound (its label alone is shown, typed characters are
// echoed and nothing is stored) when its area is not 1-6, its set selects
// no kind, or the bytes its kind covers do not lie wholly inside its area.
void BindEditorFields(FieldEditor& editor, defs::DataImage& image);

}  // namespace etacs::editor
