#include "DefinitionKinds.h"

#include <algorithm>
#include <cctype>

#include "EditorKind.h"
#include "EditorSource.h"
#include "MenuKind.h"
#include "MenuSource.h"
#include "editor/EditorRecord.h"
#include "menu/MenuRecord.h"

namespace etacs::defs {

void CheckCompilesBack(Translation& t, std::span<const std::uint8_t> file,
                       const Diagnostics& back_found, const std::vector<std::uint8_t>& again) {
    if (!HasErrors(back_found) && std::equal(again.begin(), again.end(), file.begin(), file.end()))
        return;
    t.output.clear();
    AddError(t.found, kNoEntry, "internal error: the source would not compile back to this file");
}

namespace {

constexpr DefinitionKind kKinds[] = {
    {"menu", ".MNU", menu::kMenuRecordSize, IsMenuSourceText, CompileMenu, DecompileMenu,
     IsGoodMenuFile},
    {"editor", ".EDT", editor::kEditorRecordSize, IsEditorSourceText, CompileEditor,
     DecompileEditor, IsGoodEditorFile},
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

const DefinitionKind* KindOfBinaryContent(std::span<const std::uint8_t> file) {
    const DefinitionKind* whole = nullptr;
    const DefinitionKind* good = nullptr;
    int wholes = 0;
    int goods = 0;
    for (const DefinitionKind& kind : kKinds) {
        if (file.empty() || file.size() % kind.record_size != 0) continue;
        whole = &kind;
        ++wholes;
        if (!kind.is_good_file(file)) continue;
        good = &kind;
        ++goods;
    }
    if (wholes == 1) return whole;
    return goods == 1 ? good : nullptr;
}

}  // namespace etacs::defs
