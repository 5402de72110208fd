// The menu and editor files as kinds of definition. Both are lists of
// records with a source and rules, and translate alike; the parts below say
// which functions read, write and check each.

#include "EditorKind.h"
#include "EditorSource.h"
#include "MenuKind.h"
#include "MenuSource.h"
#include "editor/EditorRules.h"
#include "menu/MenuRules.h"

namespace etacs::defs {

namespace {

struct MenuParts {
    static constexpr std::string_view kWhat = "Menu definition";
    static constexpr auto ReadSource = ReadMenuSource;
    static constexpr auto WriteSource = WriteMenuSource;
    static constexpr auto ReadFile = ReadMenuFile;
    static constexpr auto WriteFile = WriteMenuFile;
    static constexpr auto NameEntries = NameMenuEntries;
    static constexpr auto FileNames = MenuFileNames;
    static const MenuList& List(const MenuSource& read) { return read.list; }
    static Diagnostics Rules(const MenuSource& read) { return CheckMenuRules(read.list); }
    static Diagnostics Rules(const MenuList& list) { return CheckMenuRules(list); }
};

// Offers the same names as MenuParts, since the templates take either. The list sits one level
// deeper here, inside the definition, which is why the templates go through List for a source.
struct EditorParts {
    static constexpr std::string_view kWhat = "Editor definition";
    static constexpr auto ReadSource = ReadEditorSource;
    static constexpr auto WriteSource = WriteEditorSource;
    static constexpr auto ReadFile = ReadEditorFile;
    static constexpr auto WriteFile = WriteEditorFile;
    static constexpr auto NameEntries = NameEditorEntries;
    static constexpr auto FileNames = EditorFileNames;
    static const EditorList& List(const EditorSource& read) { return read.definition.list; }
    // A source has its pages' tables; a file's pages are its runs of records.
    static Diagnostics Rules(const EditorSource& read) { return CheckEditorRules(read.definition); }
    static Diagnostics Rules(const EditorList& list) {
        return CheckEditorRules({list, PagesOfList(list)});
    }
};

template <typename Parts>
Translation Compile(std::string_view source, const CompileOptions& options) {
    auto read = Parts::ReadSource(source);
    Translation t;
    // Names and lines are filled in before the first return, so a failed translation still carries
    // what is needed to say where a finding belongs.
    t.names.names = Parts::NameEntries(Parts::List(read));
    t.names.lines = read.lines;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    // Either the caller's option or the source's own mark skips the rules, but never the reading
    // errors above. Findings below error level stay in found and the bytes are still written.
    if (!options.unchecked && !read.unchecked) {
        const Diagnostics rules = Parts::Rules(read);
        t.found.insert(t.found.end(), rules.begin(), rules.end());
        if (HasErrors(t.found)) return t;
    }
    const std::vector<std::uint8_t> bytes = Parts::WriteFile(Parts::List(read));
    t.output.assign(bytes.begin(), bytes.end());
    return t;
}

template <typename Parts>
Translation Decompile(std::span<const std::uint8_t> file, std::string_view file_name) {
    auto read = Parts::ReadFile(file);
    Translation t;
    t.found = std::move(read.found);
    if (HasErrors(t.found)) return t;
    t.names = Parts::FileNames(read.list);
    Diagnostics rules = Parts::Rules(read.list);
    // The header is built while the findings have their own severities, because an error among
    // them marks the source unchecked. Lowered to warnings first, they would leave the source
    // subject to the rules it breaks.
    t.output =
        Parts::WriteSource(read.list, DecompiledHeader(Parts::kWhat, file_name, t.names, rules));
    for (Diagnostic& d : rules) d.severity = Severity::Warning;
    t.found = std::move(rules);
    // The new text is read and encoded again, without the rules, so CheckCompilesBack gets the
    // original bytes beside those the source yields. The read is kept in a local because List
    // returns a reference into it.
    const auto back = Parts::ReadSource(t.output);
    CheckCompilesBack(t, file, back.found, Parts::WriteFile(Parts::List(back)));
    return t;
}

template <typename Parts>
bool IsGoodFile(std::span<const std::uint8_t> file) {
    const auto read = Parts::ReadFile(file);
    // The rules see the list only after a read without errors; warnings from either step leave the
    // file good.
    return !HasErrors(read.found) && !HasErrors(Parts::Rules(read.list));
}

}  // namespace

Translation CompileMenu(std::string_view source, const CompileOptions& options) {
    return Compile<MenuParts>(source, options);
}

Translation DecompileMenu(std::span<const std::uint8_t> file, std::string_view file_name,
                          const DecompileOptions&) {
    return Decompile<MenuParts>(file, file_name);
}

bool IsGoodMenuFile(std::span<const std::uint8_t> file) {
    return IsGoodFile<MenuParts>(file);
}

Translation CompileEditor(std::string_view source, const CompileOptions& options) {
    return Compile<EditorParts>(source, options);
}

Translation DecompileEditor(std::span<const std::uint8_t> file, std::string_view file_name,
                            const DecompileOptions&) {
    return Decompile<EditorParts>(file, file_name);
}

bool IsGoodEditorFile(std::span<const std::uint8_t> file) {
    return IsGoodFile<EditorParts>(file);
}

}  // namespace etacs::defs
