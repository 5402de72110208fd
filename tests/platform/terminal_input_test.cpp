#include "platform/TerminalInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace etacs::platform {
namespace {

std::vector<int> Keys(Keyboard& k) {
    std::vector<int> out;
    while (k.KeyPressed()) out.push_back(k.ReadKey());
    return out;
}

void Feed(TerminalInput& in, std::string_view bytes, std::int64_t at) {
    in.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, at);
}

TEST(TerminalInput, PrintableUtf8AndALoneEscAfterItsDelay) {
    Keyboard k;
    TerminalInput in(k);
    Feed(in, "a\r\xC3\xA4\x7F", 0);  // a, Enter, ä, Backspace
    EXPECT_EQ(Keys(k), (std::vector<int>{'a', 13, 0x84, 8}));
    Feed(in, "\x1B", 1000);
    in.Tick(1000 + TerminalInput::kEscDelayUs - 1);
    EXPECT_FALSE(k.KeyPressed());
    EXPECT_EQ(in.NextDueUs(), 1000 + TerminalInput::kEscDelayUs);
    in.Tick(1000 + TerminalInput::kEscDelayUs);
    EXPECT_EQ(Keys(k), (std::vector<int>{27}));
    EXPECT_EQ(in.NextDueUs(), kNever);
}

TEST(TerminalInput, EscapeSequencesAreNotTypedAsText) {
    Keyboard k;
    TerminalInput in(k);
    Feed(in, "\x1B[A\x1BOP\x1B[<0;10;5Mz", 0);
    EXPECT_EQ(Keys(k), (std::vector<int>{'z'}));
}

}  // namespace
}  // namespace etacs::platform
