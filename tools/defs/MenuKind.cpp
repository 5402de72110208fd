#include "MenuKind.h"

#include <algorithm>

#include "MenuList.h"
#include "MenuRules.h"
#include "MenuSource.h"

namespace etacs::defs {

namespace {

// A file name fit for a comment line.
std::string CommentSafe(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c >= 0 && c < ' '; }, '?');
    return out;
}

SourceHeader HeaderFor(std::string_view file_name, const EntryNames& names,
                       const Diagnostics& rules) {
    SourceHeader header;
    header.comments.push_back("Menu definition decompiled from " + CommentSafe(file_name) + ".");
    header.unchecked = HasErrors(rules);
    if (header.unchecked) {
        header.comments.push_back(
            "It breaks rules the program relies on, so it is compiled unchecked:");
    } else if (!rules.empty()) {
        header.comments.push_back("Worth a look:");
    }
    for (const Diagnostic& d : rules)
        header.comments.push_back("  " + DescribeDiagnostic(names, d));
    return header;
}

}  // namespace

Translation CompileMenu(std::string_view source, const CompileOptions& options) {
    MenuSource read = ReadMenuSource(source);
    Translation t;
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
    t.output = WriteMenuSource(read.list, HeaderFor(file_name, t.names, rules));
    for (Diagnostic& d : rules) d.severity = Severity::Warning;
    t.found = std::move(rules);
    // The promise of decompile, kept by checking it: the source compiles
    // back to the very same bytes.
    const MenuSource back = ReadMenuSource(t.output);
    const std::vector<std::uint8_t> again = WriteMenuFile(back.list);
    if (HasErrors(back.found) ||
        !std::equal(again.begin(), again.end(), file.begin(), file.end())) {
        t.output.clear();
        AddError(t.found, kNoEntry,
                 "internal error: the source would not compile back to this file");
    }
    return t;
}

}  // namespace etacs::defs
