#pragma once
// The rules an editor file keeps because the program relies on them. An
// error names the field (or the page) that breaks a rule; a warning points
// at something the program copes with but a user would hardly mean.

#include "defs/Diagnostics.h"
#include "defs/EditorList.h"

namespace etacs::defs {

// definition.pages: the source's page tables, or a file's runs of pages.
Diagnostics CheckEditorRules(const EditorDefinition& definition);

}  // namespace etacs::defs
