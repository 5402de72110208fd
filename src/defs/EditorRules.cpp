// The rules on each field's own values (label, kind, bytes) and on the
// pages as a whole: which pages there are, and how their fields are
// numbered. A field's own values the editor copes with: it reads 20
// characters of a label at most, and leaves a field whose kind or bytes it
// cannot tell unbound, so those are errors of style.

#include "defs/EditorRules.h"

#include <algorithm>

#include "defs/Cp437Text.h"
#include "defs/DataLayout.h"
#include "defs/EditorRuleParts.h"

namespace etacs::defs {

namespace editor_rules {

namespace {

// The pages menu 3 of the shipped menu offers.
constexpr int kFirstMenuPage = 1;
constexpr int kLastMenuPage = 6;
// The page the program opens at start and after every operation; a page
// without a shown field opens no window, so without one the program would
// show nothing to work in.
constexpr int kHomePage = 1;

void CheckLabel(const RuleInput& in, std::size_t i, Diagnostics& found) {
    const EditorRecord& r = in.list[i];
    if (r.label_length > kLabelMax) {
        AddStyleError(found, i,
                      "has a label length of " + std::to_string(r.label_length) + "; at most " +
                          std::to_string(kLabelMax));
    }
    if (!IsShownField(r)) return;
    if (const auto c = FindScreenControl(r.Label())) {
        AddError(found, i,
                 "has byte " + std::to_string(c->byte) + " in its label, which the screen " +
                     "takes for " + c->what + " instead of showing it");
    }
}

void CheckKind(const RuleInput& in, std::size_t i, Diagnostics& found) {
    const EditorRecord& r = in.list[i];
    const std::optional<FieldKind> kind = KindOf(r.char_set);
    if (!kind) {
        AddStyleError(found, i,
                      "has a character set that is none of the fourteen kinds, so the editor binds "
                      "it to no bytes: its value is neither shown nor stored");
        return;
    }
    const std::uint8_t positions = kind == FieldKind::HexByte   ? 2
                                   : kind == FieldKind::HexWord ? 4
                                                                : 0;
    if (positions != 0 && r.length != positions) {
        AddStyleError(found, i,
                      "is a " + std::string(KindName(*kind)) + " of length " +
                          std::to_string(r.length) + "; its value has " +
                          std::to_string(positions) + " positions, one for each hexadecimal digit");
    }
}

void CheckBytes(const RuleInput& in, std::size_t i, Diagnostics& found) {
    const EditorRecord& r = in.list[i];
    if (r.area == 0) return;  // a label alone
    const std::optional<AreaBytes> area = BytesOfArea(r.area);
    if (!area) {
        AddStyleError(
            found, i,
            "has area " + std::to_string(r.area) +
                ", which holds no bytes: areas 1 to 6 do, and area 0 (\"none\") is a label "
                "alone");
        return;
    }
    const std::optional<FieldKind> kind = KindOf(r.char_set);
    if (!kind) return;
    if (r.length == 0) {
        AddStyleError(found, i, "has length 0, which leaves the cursor no position in its value");
        return;
    }
    const long first = r.address;
    const long last = first + static_cast<long>(BytesCovered(*kind, r.length)) - 1;
    const long area_last = area->first + static_cast<long>(area->size) - 1;
    if (first < area->first || last > area_last) {
        AddStyleError(found, i,
                      "covers " + HexAddress(first) + " to " + HexAddress(last) +
                          ", which is not all inside " + std::string(area->what) + " (" +
                          HexAddress(area->first) + " to " + HexAddress(area_last) +
                          "); the editor leaves such a field unbound");
    }
}

void PageError(Diagnostics& found, Severity severity, int line, std::string message,
               bool style = false) {
    found.push_back({severity, kNoEntry, line, std::move(message), style});
}

// The first table of each page, and a warning for each further one.
std::map<std::uint8_t, int> FirstTables(const RuleInput& in, Diagnostics& found) {
    std::map<std::uint8_t, int> first;
    for (const EditorPage& t : in.tables) {
        if (first.emplace(t.number, t.line).second) continue;
        PageError(found, Severity::Warning, t.line,
                  "page " + std::to_string(t.number) +
                      ": stands in more than one place; its fields are those of all of them");
    }
    return first;
}

void CheckPage(const RuleInput& in, int page, int line, Diagnostics& found) {
    const std::string name = "page " + std::to_string(page) + ": ";
    const auto fields = in.pages.find(static_cast<std::uint8_t>(page));
    const bool shown = fields != in.pages.end() && !ShownOn(in, fields->second).empty();
    // The editor never opens page 0, and ends a page without a shown field
    // at once; only the home page must have one.
    if (page == 0) {
        PageError(found, Severity::Error, line,
                  name +
                      "is no item of menu 3, where 0 means none, so its fields are never "
                      "shown",
                  true);
    } else if (!shown) {
        PageError(found, Severity::Error, line,
                  name + "has no shown field, so choosing it from menu 3 would open no window",
                  page != kHomePage);
    }
    if (page > kLastMenuPage) {
        PageError(found, Severity::Warning, line,
                  name + "is shown only by a menu file whose menu 3 has an item " +
                      std::to_string(page) + "; the program's menu offers pages " +
                      std::to_string(kFirstMenuPage) + " to " + std::to_string(kLastMenuPage));
    }
}

}  // namespace

std::vector<std::size_t> ShownOn(const RuleInput& in, const std::vector<std::size_t>& page) {
    std::vector<std::size_t> shown;
    std::copy_if(page.begin(), page.end(), std::back_inserter(shown),
                 [&](std::size_t i) { return IsShownField(in.list[i]); });
    return shown;
}

void CheckFields(const RuleInput& in, Diagnostics& found) {
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        CheckLabel(in, i, found);
        CheckKind(in, i, found);
        CheckBytes(in, i, found);
    }
}

void CheckPages(const RuleInput& in, Diagnostics& found) {
    if (in.list.empty() && in.tables.empty()) {
        AddError(found, kNoEntry, "there is no page; the editor would have nothing to show");
        return;
    }
    std::map<std::uint8_t, int> pages = FirstTables(in, found);
    for (const auto& [page, fields] : in.pages) pages.emplace(page, 0);
    for (const auto& [page, line] : pages) CheckPage(in, page, line, found);
    for (int page = kFirstMenuPage; page <= kLastMenuPage; ++page) {
        if (pages.count(static_cast<std::uint8_t>(page)) != 0) continue;
        std::string message = "there is no page " + std::to_string(page) +
                              "; menu 3 offers it, and choosing it would open no window";
        if (page == kHomePage) {
            AddError(found, kNoEntry, std::move(message));
        } else {
            AddWarning(found, kNoEntry, std::move(message));
        }
    }
}

void CheckNumbers(const RuleInput& in, Diagnostics& found) {
    for (const auto& [page, fields] : in.pages) {
        const std::vector<std::size_t> shown = ShownOn(in, fields);
        const std::size_t n = shown.size();
        std::map<std::uint8_t, std::size_t> seen;
        for (std::size_t i : shown) {
            const std::uint8_t number = in.list[i].number;
            if (number == 0 || number > n) {
                AddError(found, i,
                         "has number " + std::to_string(number) + "; the " + std::to_string(n) +
                             " shown fields of page " + std::to_string(page) +
                             " are numbered 1 to " + std::to_string(n) +
                             ", the order the cursor visits them in");
                continue;
            }
            const auto [first, fresh] = seen.emplace(number, i);
            if (fresh) continue;
            AddError(found, i,
                     "has number " + std::to_string(number) + ", as has " +
                         in.names[first->second] + "; the cursor would reach only one of them");
        }
        for (std::size_t i : fields) {
            const std::uint8_t number = in.list[i].number;
            if (IsShownField(in.list[i]) || number == 0 || number > n) continue;
            AddError(found, i,
                     "is not shown but has number " + std::to_string(number) +
                         ", which the cursor visits: typing there would change bytes nobody sees");
        }
    }
}

}  // namespace editor_rules

Diagnostics CheckEditorRules(const EditorDefinition& definition) {
    editor_rules::RuleInput in{
        definition.list, definition.pages, NameEditorEntries(definition.list), {}};
    for (std::size_t i = 0; i < in.list.size(); ++i) in.pages[in.list[i].page].push_back(i);
    Diagnostics found;
    CheckDefinitionSize(found, in.list.size(), kEditorRecordSize);
    editor_rules::CheckPages(in, found);
    editor_rules::CheckFields(in, found);
    editor_rules::CheckNumbers(in, found);
    editor_rules::CheckClickKeys(in, found);
    editor_rules::CheckLayout(in, found);
    editor_rules::CheckSharedBytes(in, found);
    // In list order, which is the source's order; the pages first.
    std::stable_sort(found.begin(), found.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.entry + 1 < b.entry + 1;  // kNoEntry + 1 wraps to 0
    });
    return found;
}

}  // namespace etacs::defs
