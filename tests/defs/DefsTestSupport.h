#pragma once
// What the definition tests share: compiling text in memory, and the
// messages of a translation as the tool would print them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "MenuKind.h"

namespace etacs::defs::test {

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::string Messages(const Translation& t, Severity severity) {
    std::string out;
    for (const Diagnostic& d : t.found) {
        if (d.severity == severity) out += FormatDiagnostic("menu.toml", t.names, d) + "\n";
    }
    return out;
}

inline Translation Compile(const std::string& source, bool unchecked = false) {
    return CompileMenu(source, CompileOptions{unchecked});
}

inline Translation Decompile(const std::vector<std::uint8_t>& file) {
    return DecompileMenu(file, "TEST.MNU");
}

}  // namespace etacs::defs::test
