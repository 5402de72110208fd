#pragma once
// What the definition tests share: compiling text in memory, and the
// messages of a translation as the tool would print them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "EditorKind.h"
#include "MenuKind.h"

namespace etacs::defs::test {

inline std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

inline std::string Messages(const Translation& t, Severity severity,
                            std::string_view file = "menu.toml") {
    std::string out;
    for (const Diagnostic& d : t.found) {
        if (d.severity == severity) out += FormatDiagnostic(file, t.names, d) + "\n";
    }
    return out;
}

inline Translation Compile(const std::string& source, bool unchecked = false) {
    return CompileMenu(source, CompileOptions{unchecked});
}

inline Translation Decompile(const std::vector<std::uint8_t>& file) {
    return DecompileMenu(file, "TEST.MNU");
}

inline std::string EditorMessages(const Translation& t, Severity severity) {
    return Messages(t, severity, "editor.toml");
}

inline Translation CompileEditorText(const std::string& source, bool unchecked = false) {
    return CompileEditor(source, CompileOptions{unchecked});
}

inline Translation DecompileEditorFile(const std::vector<std::uint8_t>& file) {
    return DecompileEditor(file, "TEST.EDT");
}

}  // namespace etacs::defs::test
