#include "defs/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "defs/Cp437Text.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"

namespace etacs::defs {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Keys with a name of their own. Backspace, Tab and Enter are also
// Ctrl+H, Ctrl+I and Ctrl+M; the name here is the one written back.
namespace scan = platform::scan;
namespace chars = platform::chars;
constexpr NamedKey kNamedKeys[] = {
    {"none", {0, 0}},
    {"Shift+Tab", {0, scan::ShiftTab}},
    {"Enter", {chars::kEnter, 0}},
    {"Esc", {chars::kEsc, 0}},
    {"Tab", {chars::kTab, 0}},
    {"Backspace", {chars::kBackspace, 0}},
    {"Space", {' ', 0}},
    {"Home", {0, scan::Home}},
    {"Up", {0, scan::Up}},
    {"PgUp", {0, scan::PgUp}},
    {"Left", {0, scan::Left}},
    {"Right", {0, scan::Right}},
    {"End", {0, scan::End}},
    {"Down", {0, scan::Down}},
    {"PgDn", {0, scan::PgDn}},
    {"Ins", {0, scan::Ins}},
    {"Del", {0, scan::Del}},
};

constexpr const auto& kLetterScan = scan::Letters;
constexpr std::uint8_t kF1Scan = scan::F1;
constexpr int kFunctionKeys = 10;
constexpr std::uint8_t kCtrlZ = 26;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The letter after a prefix such as "Alt+", as 0-25.
std::optional<int> LetterAfter(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 1 || !SameName(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const int c = std::toupper(static_cast<unsigned char>(name.back()));
    if (c < 'A' || c > 'Z') return std::nullopt;
    return c - 'A';
}

std::optional<int> FunctionKeyNumber(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 ||
        std::toupper(static_cast<unsigned char>(name[0])) != 'F')
        return std::nullopt;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kFunctionKeys || name[1] == '0') return std::nullopt;
    return n;
}

}  // namespace

std::optional<KeyCode> ParseKeyName(std::string_view name) {
    if (name.size() == 1) {
        const auto b = static_cast<std::uint8_t>(name[0]);
        if (b <= ' ') return std::nullopt;
        return KeyCode{b, 0};
    }
    for (const NamedKey& k : kNamedKeys) {
        if (SameName(name, k.name)) return k.key;
    }
    if (auto letter = LetterAfter(name, "Alt+")) return KeyCode{0, kLetterScan[*letter]};
    if (auto letter = LetterAfter(name, "Ctrl+"))
        return KeyCode{static_cast<std::uint8_t>(*letter + 1), 0};
    if (auto n = FunctionKeyNumber(name))
        return KeyCode{0, static_cast<std::uint8_t>(kF1Scan + *n - 1)};
    return std::nullopt;
}

std::string KeyName(KeyCode key) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.key == key) return std::string(k.name);
    }
    if (key.ch == 0) {
        const auto* letter = std::find(kLetterScan.begin(), kLetterScan.end(), key.scan);
        if (letter != kLetterScan.end())
            return std::string("Alt+") + static_cast<char>('A' + (letter - kLetterScan.begin()));
        if (key.scan >= kF1Scan && key.scan < kF1Scan + kFunctionKeys)
            return std::string(1, 'F').append(std::to_string(key.scan - kF1Scan + 1));
        return {};
    }
    if (key.scan != 0) return {};
    if (key.ch <= kCtrlZ) return std::string("Ctrl+") + static_cast<char>('A' + key.ch - 1);
    if (key.ch > ' ') return std::string(1, static_cast<char>(key.ch));
    return {};
}

std::string DescribeKey(KeyCode key) {
    const std::string name = KeyName(key);
    if (!name.empty()) return TomlString(name);
    std::string pair(1, '[');
    pair += std::to_string(key.ch);
    pair += ", ";
    pair += std::to_string(key.scan);
    pair += ']';
    return pair;
}

bool IsTypingKey(KeyCode key) {
    return key.scan == 0 && key.ch >= ' ';
}

}  // namespace etacs::defs
