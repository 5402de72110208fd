#pragma once
// The readable source of an editor file, in TOML, and its translation to
// and from the list of records. defs/README.md describes the format.

#include <string>
#include <string_view>
#include <vector>

#include "SourceWriter.h"
#include "editor/EditorList.h"
#include "menu/Diagnostics.h"

namespace etacs::defs {

struct EditorSource {
    EditorDefinition definition;
    std::vector<int> lines;  // the source line of each entry
    bool unchecked = false;  // the source asks to be compiled without the rules
    Diagnostics found;       // what kept the source from being read
};

EditorSource ReadEditorSource(std::string_view text);

// Post: ReadEditorSource of the result gives list again, record for record.
std::string WriteEditorSource(const EditorList& list, const SourceHeader& header);

}  // namespace etacs::defs
