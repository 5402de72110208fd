#pragma once
// The editor file as a kind of definition: its compile and decompile, as
// the menu file's (MenuKind.h).

#include <cstdint>
#include <span>
#include <string_view>

#include "DefinitionKinds.h"

namespace etacs::defs {

Translation CompileEditor(std::string_view source, const CompileOptions& options);
Translation DecompileEditor(std::span<const std::uint8_t> file, std::string_view file_name,
                            const DecompileOptions& options = {});
bool IsGoodEditorFile(std::span<const std::uint8_t> file);

}  // namespace etacs::defs
