#include "ui/Switches.h"

#include <gtest/gtest.h>

namespace etacs::ui {
namespace {

using platform::CommandLine;

TEST(Switches, UpCaseNordicFoldsTheNordicLetters) {
    struct Case {
        std::uint8_t in, out;
    } cases[] = {{0x81, 0x9A}, {0x86, 0x8F}, {0x84, 0x8E}, {0x91, 0x8E}, {0x92, 0x8E},
                 {0x94, 0x99}, {0x9B, 0x99}, {0x9D, 0x99}, {'a', 'A'},   {'z', 'Z'},
                 {'A', 'A'},   {'0', '0'},   {'/', '/'},   {0x8E, 0x8E}, {0x82, 0x82},
                 {0xE1, 0xE1}, {0x00, 0x00}, {0xFF, 0xFF}};
    for (const auto& c : cases) EXPECT_EQ(UpCaseNordic(c.in), c.out) << int(c.in);
    for (int b = 0; b < 256; ++b) {
        const auto up = UpCaseNordic(static_cast<std::uint8_t>(b));
        EXPECT_EQ(UpCaseNordic(up), up) << "upper case is stable for " << b;
    }
}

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
        EXPECT_EQ(SwitchPresent(args, c.text), c.present)
            << c.text << " in " << (c.params.empty() ? "(none)" : c.params[0]);
    }
}

}  // namespace
}  // namespace etacs::ui
