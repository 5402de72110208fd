// Text laid out in lines, down to absurd widths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextWrap.h"

namespace etacs::platform {
namespace {

struct WrapCase {
    const char* name;
    int width;
    std::vector<std::string> lines;
};

// The size notice on terminals of every width, down to absurd ones.
TEST(WrapWords, BreaksAtSpacesAndCutsOnlyAWordNoLineHolds) {
    const std::string text = "needs a terminal of 80x25 characters; this one is 20x5.";
    const WrapCase cases[] = {
        {"AllOnOneLine", 80, {text}},
        {"ExactlyTheWidth", static_cast<int>(text.size()), {text}},
        {"AtSpaces", 20, {"needs a terminal of", "80x25 characters;", "this one is 20x5."}},
        {"LongWordCut",
         5,
         {"needs", "a", "termi", "nal", "of", "80x25", "chara", "cters", ";", "this", "one", "is",
          "20x5."}},
        {"NoColumns", 0, {}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(WrapWords(text, c.width), c.lines) << c.name;
    // One column: every character but the spaces on a line of its own.
    std::string joined;
    for (const std::string& line : WrapWords(text, 1)) {
        EXPECT_EQ(line.size(), 1U);
        joined += line;
    }
    std::string letters = text;
    std::erase(letters, ' ');
    EXPECT_EQ(joined, letters);
    EXPECT_EQ(WrapWords("  two   spaces ", 20), (std::vector<std::string>{"two spaces"}));
}

}  // namespace
}  // namespace etacs::platform
