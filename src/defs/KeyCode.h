#pragma once
// The keys of shortcuts as the key buffer holds them (a character, or 0 and
// an extended key code) and the names the sources give them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace etacs::defs {

struct KeyCode {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

inline constexpr KeyCode kNoKey{0, 0};

// A name in code page 437: "none", "Alt+T", "F2", "Shift+Tab", "Ctrl+X",
// "Enter", "Esc", "Tab", "Backspace", "Space", "Home", "Up", "PgUp",
// "Left", "Right", "End", "Down", "PgDn", "Ins", "Del", or a single
// character other than a control character or space. Names of more than
// one character are matched without regard to case.
std::optional<KeyCode> ParseKeyName(std::string_view name);

// The name ParseKeyName reads back as key, in code page 437; empty when
// the key has none (the sources then give the two numbers).
std::string KeyName(KeyCode key);

// As a source writes it, and messages name it: the quoted name, or
// [character, scan code].
std::string DescribeKey(KeyCode key);

// A key that types a character into the editor or a dialog.
bool IsTypingKey(KeyCode key);

}  // namespace etacs::defs
