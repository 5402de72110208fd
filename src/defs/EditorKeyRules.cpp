// The rules on click keys. A click on a field's value reports the field's
// click key, and the editor takes that key, clicked or typed, for "go to
// this field" before it hands every key to the menus. So a click key is
// best one nobody types: a character the fields take, a key the editor
// moves with or a menu shortcut works as that key too, which the user
// would hardly expect. No two fields of a page may share one.

#include <algorithm>
#include <map>

#include "defs/EditorRuleParts.h"
#include "defs/KeyCode.h"
#include "platform/Keyboard.h"

namespace etacs::defs::editor_rules {

namespace {

namespace scan = platform::scan;

// What the editor reads as a typed character: Latin-1 letters included.
constexpr std::uint8_t kFirstTyped = 32;
constexpr std::uint8_t kLastTyped = 167;
// The highest extended code a keyboard gives (Alt with the keypad's Enter).
constexpr std::uint8_t kLastKeyScan = 0xA6;

constexpr KeyCode kMoveKeys[] = {
    {0, scan::Home}, {0, scan::End},  {0, scan::Left}, {0, scan::Right},    {0, scan::Up},
    {0, scan::PgUp}, {0, scan::Down}, {0, scan::PgDn}, {0, scan::ShiftTab}, {9, 0},
    {13, 0},         {8, 0},          {27, 0},
};

enum class KeyUse { Free, Typed, Moves, Menu, Pressed };

KeyUse UseOf(KeyCode key) {
    if (key.ch >= kFirstTyped && key.ch <= kLastTyped) return KeyUse::Typed;
    if (std::find(std::begin(kMoveKeys), std::end(kMoveKeys), key) != std::end(kMoveKeys))
        return KeyUse::Moves;
    // The menus' shortcuts are Alt+letters and F1 to F10.
    const std::string name = key.ch == 0 ? KeyName(key) : std::string();
    if (name.rfind("Alt+", 0) == 0 || (name.size() >= 2 && name[0] == 'F')) return KeyUse::Menu;
    if (key.ch != 0 || key.scan <= kLastKeyScan) return KeyUse::Pressed;
    return KeyUse::Free;
}

// Warns of a key that also does something else; the editor takes it first
// for "go to this field" and then as the key it is.
void CheckKey(const RuleInput& in, std::size_t i, Diagnostics& found) {
    const KeyCode key = ClickKeyOf(in.list[i]);
    const std::string has = "has click key " + DescribeKey(key);
    switch (UseOf(key)) {
    case KeyUse::Typed:
        AddWarning(found, i,
                   has +
                       ", a character typed into the fields: typed on another field of the page, "
                       "it moves the cursor here instead of going in");
        break;
    case KeyUse::Moves:
        AddWarning(found, i,
                   has +
                       ", a key the editor moves between fields with: pressed on another field "
                       "of the page, it moves the cursor here; here, or as a click on this value, "
                       "it moves on as it always does");
        break;
    case KeyUse::Menu:
        AddWarning(found, i,
                   has +
                       ", a key of the kind the menus take as shortcuts (Alt+letter, F1 to "
                       "F10): where the menu gives it to an entry, pressing it or clicking this "
                       "value chooses that entry");
        break;
    case KeyUse::Pressed:
        AddWarning(found, i,
                   has + ", which a key gives: pressing it moves the cursor to this field");
        break;
    case KeyUse::Free:
        break;
    }
}

void CheckPage(const RuleInput& in, const std::vector<std::size_t>& fields, Diagnostics& found) {
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> seen;
    for (std::size_t i : ShownOn(in, fields)) {
        const EditorRecord& r = in.list[i];
        if (r.no_click != 0) continue;  // no click zone, and no key either
        const KeyCode key = ClickKeyOf(r);
        if (key == kNoKey) {
            AddError(found, i,
                     "has no click key; a click on its value reports that key, by which the "
                     "editor knows the field");
            continue;
        }
        CheckKey(in, i, found);
        const auto [first, fresh] = seen.emplace(std::pair{key.ch, key.scan}, i);
        if (fresh) continue;
        AddError(found, i,
                 "has click key " + DescribeKey(key) + ", as has " + in.names[first->second] +
                     "; the key and both clicks would reach only one of them");
    }
}

}  // namespace

void CheckClickKeys(const RuleInput& in, Diagnostics& found) {
    for (const auto& [page, fields] : in.pages) CheckPage(in, fields, found);
}

}  // namespace etacs::defs::editor_rules
