#pragma once
// The groups of editor rules, each in its own file, and what they share.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "defs/Diagnostics.h"
#include "defs/EditorList.h"

namespace etacs::defs::editor_rules {

struct RuleInput {
    const EditorList& list;
    const std::vector<EditorPage>& tables;
    std::vector<std::string> names;
    // Every page's fields in list order, from all its tables.
    std::map<std::uint8_t, std::vector<std::size_t>> pages;
};

// The fields of a page the editor draws, counts and visits.
std::vector<std::size_t> ShownOn(const RuleInput& in, const std::vector<std::size_t>& page);

// The column after a field's label, where its value starts.
inline int ValueColumn(const EditorRecord& r) {
    return r.column + static_cast<int>(r.Label().size()) + 2;
}

// "0x2E40", as the sources write addresses.
inline std::string HexAddress(long address) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04lX", static_cast<unsigned long>(address));
    return buffer;
}

void CheckFields(const RuleInput& in, Diagnostics& found);
void CheckPages(const RuleInput& in, Diagnostics& found);
void CheckNumbers(const RuleInput& in, Diagnostics& found);
void CheckClickKeys(const RuleInput& in, Diagnostics& found);
void CheckLayout(const RuleInput& in, Diagnostics& found);
void CheckSharedBytes(const RuleInput& in, Diagnostics& found);

}  // namespace etacs::defs::editor_rules
