#pragma once
// The editor file as a kind of definition: its readable source, in TOML
// (defs/README.md describes the format), and its compile and decompile, as
// the menu file's (MenuKind.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "DefinitionKinds.h"
#include "defs/EditorList.h"

namespace etacs::defs {

struct EditorSource : SourceRead {
    EditorDefinition definition;
};

EditorSource ReadEditorSource(std::string_view text);

// Post: ReadEditorSource of the result gives list again, record for record.
std::string WriteEditorSource(const EditorList& list, const SourceHeader& header);

Translation CompileEditor(std::string_view source, const CompileOptions& options);
Translation DecompileEditor(std::span<const std::uint8_t> file, std::string_view file_name,
                            const DecompileOptions& options = {});
bool IsGoodEditorFile(std::span<const std::uint8_t> file);

}  // namespace etacs::defs
