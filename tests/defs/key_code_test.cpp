/*
 * Checks that key names turn into pairs of character and scan code, and that each pair with a name
 * reads back from it as the same pair.
 */
#include <gtest/gtest.h>

#include "defs/KeyCode.h"

namespace etacs::defs {
namespace {

TEST(DefsKeyCode, NamesGiveTheKeyBufferCodes) {
    // A key with a character has scan code 0 here, and one without has character 0. Ctrl gives the
    // letter's place in the alphabet, so Ctrl+M and Enter are both 13.
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {
        {"none", {0, 0}},    {"Alt+A", {0, 30}},  {"Alt+M", {0, 50}}, {"Alt+Z", {0, 44}},
        {"alt+t", {0, 20}},  {"F1", {0, 59}},     {"F10", {0, 68}},   {"Shift+Tab", {0, 15}},
        {"Ctrl+X", {24, 0}}, {"Ctrl+A", {1, 0}},  {"x", {'x', 0}},    {"\x84", {0x84, 0}},
        {"Enter", {13, 0}},  {"Ctrl+M", {13, 0}}, {"Esc", {27, 0}},   {"PgDn", {0, 81}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseKeyName(c.name), c.key) << c.name;
    }
    for (const char* wrong :
         {"", " ", "Alt+1", "Alt+", "F0", "F11", "F01", "Ctrl+", "Shift+F1", "xy", "\x1b"}) {
        EXPECT_FALSE(ParseKeyName(wrong)) << wrong;
    }
}

TEST(DefsKeyCode, EveryNameReadsBackAsItsKey) {
    for (int ch = 0; ch < 256; ++ch) {
        for (int scan = 0; scan < 256; ++scan) {
            const KeyCode key{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
            const std::string name = KeyName(key);
            // Pairs that KeyName has no name for are skipped. Going from key to name avoids the
            // case of two names for one key.
            if (!name.empty()) {
                EXPECT_EQ(ParseKeyName(name), key) << name;
            }
        }
    }
}

}  // namespace
}  // namespace etacs::defs
