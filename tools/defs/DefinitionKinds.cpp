#include "DefinitionKinds.h"

#include <algorithm>
#include <cctype>

#include "SourceFields.h"

namespace etacs::defs {

void CheckCompilesBack(Translation& t, std::span<const std::uint8_t> file,
                       const Diagnostics& back_found, const std::vector<std::uint8_t>& again) {
    // Given both ends of both ranges, std::equal compares lengths too, so a result that merely
    // begins like the file fails.
    if (!HasErrors(back_found) && std::equal(again.begin(), again.end(), file.begin(), file.end()))
        return;
    t.output.clear();
    AddError(t.found, kNoEntry, "internal error: the source would not compile back to this file");
}

namespace {

constexpr const DefinitionKind* kKinds[] = {&kMenuKind, &kEditorKind, &kDataKind};

}  // namespace

std::span<const DefinitionKind* const> DefinitionKinds() {
    return kKinds;
}

bool HasExtension(std::string_view path, std::string_view extension) {
    // A path that is nothing but the extension does not match, and the subtraction below cannot
    // wrap.
    if (path.size() <= extension.size()) return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        // std::tolower is undefined for a negative char, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

std::string ExtensionPatterns(const DefinitionKind& kind) {
    std::vector<std::string> patterns;
    for (std::string_view extension : kind.extensions)
        patterns.push_back("*" + std::string(extension));
    return JoinedList(patterns, " or ");
}

const DefinitionKind* KindOfBinaryName(std::string_view path) {
    for (const DefinitionKind* kind : kKinds) {
        for (std::string_view extension : kind->extensions)
            if (HasExtension(path, extension)) return kind;
    }
    return nullptr;
}

bool IsSourceOf(const DefinitionKind& kind, std::string_view text) {
    // Text that does not parse is simply no source of this kind; its errors are dropped.
    Diagnostics ignored;
    const std::optional<toml::table> doc = ParseSource(text, ignored);
    return doc && std::any_of(kind.source_keys.begin(), kind.source_keys.end(),
                              [&](std::string_view key) { return doc->contains(key); });
}

const DefinitionKind& KindOfSource(std::string_view text) {
    for (const DefinitionKind* kind : kKinds) {
        if (IsSourceOf(*kind, text)) return *kind;
    }
    return *kKinds[0];
}

const DefinitionKind* KindOfBinaryContent(std::span<const std::uint8_t> file) {
    for (const DefinitionKind* kind : kKinds) {
        if (kind->record_size == 0 && kind->is_good_file(file)) return kind;
    }
    std::vector<const DefinitionKind*> whole;
    std::vector<const DefinitionKind*> good;
    for (const DefinitionKind* kind : kKinds) {
        // An empty file would otherwise count as whole records of every size, since 0 % n is 0.
        if (kind->record_size == 0 || file.empty() || file.size() % kind->record_size != 0)
            continue;
        whole.push_back(kind);
        if (kind->is_good_file(file)) good.push_back(kind);
    }
    // A sole fit wins even if it breaks rules: 114 bytes are three 38-byte records but not whole
    // 76-byte ones. At 152 bytes both fit, and the rules decide.
    if (whole.size() == 1) return whole[0];
    return good.size() == 1 ? good[0] : nullptr;
}

}  // namespace etacs::defs
