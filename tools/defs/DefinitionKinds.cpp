#include "DefinitionKinds.h"

#include <algorithm>
#include <cctype>

#include "MenuKind.h"
#include "MenuSource.h"
#include "menu/MenuRecord.h"

namespace etacs::defs {

namespace {

constexpr DefinitionKind kKinds[] = {
    {"menu", ".MNU", menu::kMenuRecordSize, IsMenuSourceText, CompileMenu, DecompileMenu},
};

}  // namespace

std::span<const DefinitionKind> DefinitionKinds() {
    return kKinds;
}

bool HasExtension(std::string_view path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    const std::string_view end = path.substr(path.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

const DefinitionKind* KindOfBinaryName(std::string_view path) {
    for (const DefinitionKind& kind : kKinds) {
        if (HasExtension(path, kind.extension)) return &kind;
    }
    return nullptr;
}

const DefinitionKind& KindOfSource(std::string_view text) {
    for (const DefinitionKind& kind : kKinds) {
        if (kind.is_source(text)) return kind;
    }
    return kKinds[0];
}

const DefinitionKind* KindOfBinarySize(std::size_t size) {
    const DefinitionKind* found = nullptr;
    for (const DefinitionKind& kind : kKinds) {
        if (size == 0 || size % kind.record_size != 0) continue;
        if (found) return nullptr;
        found = &kind;
    }
    return found;
}

}  // namespace etacs::defs
