#include "EditorKind.h"

#include <algorithm>

#include "EditorSource.h"
#include "editor/EditorList.h"
#include "editor/EditorRules.h"

namespace etacs::defs {

Translation CompileEditor(std::string_view source, const CompileOptions& options) {
    EditorSource read = ReadEditorSource(source);
    Translation t;
    // The names and lines are set before any early return, so that errors can still be told by
    // entry and source line.
    t.names.names = NameEditorEntries(read.definition.list);
    t.names.lines = read.lines;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    if (!options.unchecked && !read.unchecked) {
        const Diagnostics rules = CheckEditorRules(read.definition);
        t.found.insert(t.found.end(), rules.begin(), rules.end());
        if (HasErrors(t.found)) return t;
    }
    const std::vector<std::uint8_t> bytes = WriteEditorFile(read.definition.list);
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

Translation DecompileEditor(std::span<const std::uint8_t> file, std::string_view file_name) {
    EditorFileRead read = ReadEditorFile(file);
    Translation t;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    t.names = EditorFileNames(read.list);
    const EditorDefinition definition{read.list, PagesOfList(read.list)};
    Diagnostics rules = CheckEditorRules(definition);
    t.output = WriteEditorSource(read.list,
                                 DecompiledHeader("Editor definition", file_name, t.names, rules));
    for (Diagnostic& d : rules) d.severity = Severity::Warning;
    t.found = std::move(rules);
    // This comes after t.found is replaced, or the error it may add would be lost.
    const EditorSource back = ReadEditorSource(t.output);
    CheckCompilesBack(t, file, back.found, WriteEditorFile(back.definition.list));
    return t;
}

// Warnings do not make a file bad; a record cut short or a rule broken as an error does.
bool IsGoodEditorFile(std::span<const std::uint8_t> file) {
    const EditorFileRead read = ReadEditorFile(file);
    return !HasErrors(read.found) &&
           !HasErrors(CheckEditorRules({read.list, PagesOfList(read.list)}));
}

}  // namespace etacs::defs
