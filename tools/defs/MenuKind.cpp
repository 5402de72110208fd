#include "MenuKind.h"

#include <algorithm>

#include "MenuSource.h"
#include "menu/MenuList.h"
#include "menu/MenuRules.h"

namespace etacs::defs {

Translation CompileMenu(std::string_view source, const CompileOptions& options) {
    MenuSource read = ReadMenuSource(source);
    Translation t;
    // Filled before the first return, so a failed compile still carries the names and lines of its
    // entries.
    t.names.names = NameMenuEntries(read.list);
    t.names.lines = read.lines;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    if (!options.unchecked && !read.unchecked) {
        const Diagnostics rules = CheckMenuRules(read.list);
        t.found.insert(t.found.end(), rules.begin(), rules.end());
        if (HasErrors(t.found)) return t;
    }
    const std::vector<std::uint8_t> bytes = WriteMenuFile(read.list);
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

Translation DecompileMenu(std::span<const std::uint8_t> file, std::string_view file_name) {
    MenuFileRead read = ReadMenuFile(file);
    Translation t;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    t.names = MenuFileNames(read.list);
    Diagnostics rules = CheckMenuRules(read.list);
    t.output =
        WriteMenuSource(read.list, DecompiledHeader("Menu definition", file_name, t.names, rules));
    // Lowered only now, since the header above is made from the rules with their own severities.
    for (Diagnostic& d : rules) d.severity = Severity::Warning;
    t.found = std::move(rules);
    const MenuSource back = ReadMenuSource(t.output);
    CheckCompilesBack(t, file, back.found, WriteMenuFile(back.list));
    return t;
}

bool IsGoodMenuFile(std::span<const std::uint8_t> file) {
    const MenuFileRead read = ReadMenuFile(file);
    return !HasErrors(read.found) && !HasErrors(CheckMenuRules(read.list));
}

}  // namespace etacs::defs
