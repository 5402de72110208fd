#pragma once
// What the targets of the definition and data sources ask of a source
// decompiled from a file: compiled again, it gives the file's very bytes.

#include <cstdint>
#include <span>
#include <string_view>

#include "DefinitionKinds.h"
#include "Invariant.h"

namespace etacs::fuzz {

inline void CheckRecompiles(const defs::DefinitionKind& kind, std::string_view source,
                            const defs::CompileOptions& options,
                            std::span<const std::uint8_t> file) {
    const defs::Translation again = kind.compile(source, options);
    if (defs::HasErrors(again.found) ||
        std::string_view(again.output) !=
            std::string_view(reinterpret_cast<const char*>(file.data()), file.size()))
        Fail("a decompiled file did not compile back to the same bytes");
}

}  // namespace etacs::fuzz
