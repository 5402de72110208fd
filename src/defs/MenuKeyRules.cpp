// The rules on hot letters and shortcuts: every shown entry can be reached
// by its keys, and no key reaches two entries or takes one the menu needs.

#include <algorithm>
#include <map>

#include "defs/Cp437Text.h"
#include "defs/KeyCode.h"
#include "defs/MenuRuleParts.h"
#include "platform/Cp437.h"

namespace etacs::defs::rules {

namespace {

std::string Letter(std::uint8_t ch) {
    return TomlString(std::string(1, static_cast<char>(ch)));
}

// A click on an entry without a key of its own reports no key at all
// (character 0, scan 0), which the menus take, as any key, for the first
// shown entry in list order it matches: one without a shortcut, or, in the
// menu whose box is open, one without a hot letter.
std::size_t FirstTakingNoKey(const RuleInput& in, const MenuGroup* open) {
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        const MenuRecord& r = in.list[i];
        if (!IsShownEntry(r)) continue;
        if (KeyCode{r.hot_key_char, r.hot_key_scan} == kNoKey) return i;
        const bool in_open =
            open && (open->title == i ||
                     std::find(open->items.begin(), open->items.end(), i) != open->items.end());
        if (in_open && r.hot_letter == 0) return i;
    }
    return kNoEntry;
}

std::string TakenBy(const RuleInput& in, std::size_t i, std::size_t taker) {
    return taker == i ? "this one" : in.names[taker];
}

void WarnNoHotLetter(const RuleInput& in, const MenuGroup& group, std::size_t i,
                     Diagnostics& found) {
    AddWarning(found, i,
               "has no hot letter, so no letter chooses it, and a click on it reports no key, "
               "which chooses the first shown entry without a shortcut or, in its menu, without "
               "a hot letter: " +
                   TakenBy(in, i, FirstTakingNoKey(in, &group)));
}

void WarnNoShortcut(const RuleInput& in, std::size_t i, Diagnostics& found) {
    AddWarning(found, i,
               "has no shortcut, so a click on it reports no key, which the menus take for the "
               "shortcut of the first shown entry without one: " +
                   TakenBy(in, i, FirstTakingNoKey(in, nullptr)));
}

// Checks one hot letter; true when it can select its entry.
bool CheckHotLetter(const RuleInput& in, const MenuGroup& group, std::size_t i,
                    Diagnostics& found) {
    const MenuRecord& r = in.list[i];
    const std::uint8_t h = r.hot_letter;
    if (h == 0) {
        if (r.IsItem()) WarnNoHotLetter(in, group, i, found);
        return false;
    }
    if (h <= ' ' || h == 0x7F) {
        AddError(found, i,
                 "has hot letter " + Letter(h) + "; a hot letter must be a visible character");
        return false;
    }
    if (platform::UpCaseNordic(h) != h) {
        AddError(found, i,
                 "has hot letter " + Letter(h) + ", which no key matches: a key is compared " +
                     "upper-cased, and that makes " + Letter(platform::UpCaseNordic(h)) + " of it");
        return false;
    }
    if (r.Text().find(static_cast<char>(h)) == std::string::npos) {
        AddWarning(found, i,
                   "has hot letter " + Letter(h) + ", which its text does not hold, so " +
                       "nothing on screen shows it");
    }
    return true;
}

// Hot letters are matched in list order, so of two equal ones in the same
// scope only the first is ever chosen.
void CheckUnique(const RuleInput& in, const std::vector<std::size_t>& scope, Diagnostics& found) {
    std::map<std::uint8_t, std::size_t> seen;
    for (std::size_t i : scope) {
        const auto [first, fresh] = seen.emplace(in.list[i].hot_letter, i);
        if (fresh) continue;
        AddWarning(found, i,
                   "has hot letter " + Letter(in.list[i].hot_letter) + ", as has " +
                       in.names[first->second] + ", which takes the key first");
    }
}

constexpr KeyCode kMenuKeys[] = {
    {13, 0}, {27, 0}, {9, 0},  {8, 0},  {0, 72}, {0, 80},
    {0, 75}, {0, 77}, {0, 71}, {0, 79}, {0, 73}, {0, 81},
};

// Typed shortcuts compete with the hot letters of every shown entry.
using HotLetterOwners = std::multimap<std::uint8_t, std::size_t>;

HotLetterOwners FindHotLetterOwners(const RuleInput& in) {
    HotLetterOwners owners;
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        if (IsShownEntry(in.list[i]) && in.list[i].hot_letter != 0)
            owners.emplace(in.list[i].hot_letter, i);
    }
    return owners;
}

void CheckTypingKey(const RuleInput& in, std::size_t i, KeyCode key, const HotLetterOwners& owners,
                    Diagnostics& found) {
    const auto [from, to] = owners.equal_range(platform::UpCaseNordic(key.ch));
    for (auto owner = from; owner != to; ++owner) {
        if (owner->second == i) continue;
        AddError(found, i,
                 "has shortcut " + DescribeKey(key) + ", the key of the hot letter of " +
                     in.names[owner->second]);
        return;
    }
    AddWarning(found, i,
               "has shortcut " + DescribeKey(key) + ", which the editor and the dialogs " +
                   "then never get to see as typed text");
}

}  // namespace

void CheckHotLetters(const RuleInput& in, Diagnostics& found) {
    std::vector<std::size_t> titles;
    for (const MenuGroup& group : in.groups) {
        std::vector<std::size_t> scope;
        // The menu's own title is matched before its items while its box is open.
        if (group.title != kNoEntry && IsShownEntry(in.list[group.title]) &&
            CheckHotLetter(in, group, group.title, found)) {
            titles.push_back(group.title);
            scope.push_back(group.title);
        }
        for (std::size_t i : group.items) {
            if (IsShownItem(in.list[i]) && CheckHotLetter(in, group, i, found)) scope.push_back(i);
        }
        CheckUnique(in, scope, found);
    }
    CheckUnique(in, titles, found);
}

void CheckShortcuts(const RuleInput& in, Diagnostics& found) {
    const HotLetterOwners owners = FindHotLetterOwners(in);
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> seen;
    for (std::size_t i = 0; i < in.list.size(); ++i) {
        const MenuRecord& r = in.list[i];
        if (!IsShownEntry(r)) continue;
        const KeyCode key{r.hot_key_char, r.hot_key_scan};
        if (key == kNoKey) {
            if (r.IsTitle()) WarnNoShortcut(in, i, found);
            continue;
        }
        if (std::find(std::begin(kMenuKeys), std::end(kMenuKeys), key) != std::end(kMenuKeys)) {
            AddError(found, i,
                     "has shortcut " + DescribeKey(key) + ", a key the menu itself moves with");
            continue;
        }
        const auto [first, fresh] = seen.emplace(std::pair{key.ch, key.scan}, i);
        if (!fresh) {
            AddError(found, i,
                     "has shortcut " + DescribeKey(key) + ", as has " + in.names[first->second]);
            continue;
        }
        if (IsTypingKey(key)) CheckTypingKey(in, i, key, owners, found);
    }
}

}  // namespace etacs::defs::rules
