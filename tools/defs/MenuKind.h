#pragma once
// The menu file as a kind of definition: its readable source, in TOML
// (defs/README.md describes the format), and its compile and decompile.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "DefinitionKinds.h"
#include "defs/MenuList.h"

namespace etacs::defs {

struct MenuSource : SourceRead {
    MenuList list;
};

MenuSource ReadMenuSource(std::string_view text);

// Post: ReadMenuSource of the result gives list again, record for record.
std::string WriteMenuSource(const MenuList& list, const SourceHeader& header);

// The source's records in file order, after the rules unless the source or
// the options say unchecked.
Translation CompileMenu(std::string_view source, const CompileOptions& options);

// Any file of whole records becomes a source that compiles back to the same
// bytes. The rules it breaks are warnings, and comments in the source,
// which then says unchecked. Only a record cut short is an error. A menu
// file needs none of the options.
Translation DecompileMenu(std::span<const std::uint8_t> file, std::string_view file_name,
                          const DecompileOptions& options = {});

// True when the file is whole records that break no rule.
bool IsGoodMenuFile(std::span<const std::uint8_t> file);

}  // namespace etacs::defs
