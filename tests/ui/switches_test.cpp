/*
 * Checks by a table of parameters, switch text and expected answer how a switch is found on the
 * command line.
 */
#include "ui/Switches.h"

#include <gtest/gtest.h>

namespace etacs::ui {
namespace {

using platform::CommandLine;

// Both sides are upper-cased, and a match anywhere in a parameter counts: "c:/temp" contains "/T",
// but "/com1" lacks "/c1". An empty text matches nothing.
TEST(Switches, SwitchPresentMatchesUpperCasedSubstrings) {
    struct Case {
        std::vector<std::string> params;
        const char* text;
        bool present;
    } cases[] = {
        {{}, "/T", false},
        {{"/t"}, "/T", true},
        {{"/T"}, "/T", true},
        {{"/TEST"}, "/T", true},
        {{"C:/TEMP"}, "/T", true},
        {{"c:/temp"}, "/T", true},
        {{"/c10"}, "/c1", true},
        {{"/com1"}, "/c1", false},
        {{"/com1"}, "/com1", true},
        {{"/COM1"}, "/com1", true},
        {{"/m", "/e"}, "/E", true},
        {{"x", "y", "/nm"}, "/NM", true},
        {{"/nm"}, "/M", false},
        {{"/T"}, "", false},
        {{""}, "/T", false},
        {{"/\x84"}, "/\x8E", true},  // ä matches Ä
    };
    for (const auto& c : cases) {
        CommandLine args(c.params);
        // The message shows just the first parameter.
        EXPECT_EQ(SwitchPresent(args, c.text), c.present)
            << c.text << " in " << (c.params.empty() ? "(none)" : c.params[0]);
    }
}

}  // namespace
}  // namespace etacs::ui
