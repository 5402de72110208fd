#pragma once
// The readable sources, in TOML, of the two files of records, the menu
// file and the editor file (defs/README.md describes the formats), read
// into their records. Their compile and decompile are those of their kinds
// (kMenuKind and kEditorKind in DefinitionKinds.h).

#include <string_view>

#include "DefinitionKinds.h"
#include "defs/EditorList.h"
#include "defs/MenuList.h"

namespace etacs::defs {

struct MenuSource : SourceRead {
    MenuList list;
};

MenuSource ReadMenuSource(std::string_view text);

struct EditorSource : SourceRead {
    EditorDefinition definition;
};

EditorSource ReadEditorSource(std::string_view text);

}  // namespace etacs::defs
