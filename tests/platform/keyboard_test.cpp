/*
 * Checks that a Keyboard hands keys back in the order they were pushed, with an extended key
 * taking two reads, and that a full buffer refuses more.
 */
#include "platform/Keyboard.h"

#include <gtest/gtest.h>

namespace etacs::platform {
namespace {

TEST(Keyboard, ExtendedKeysReadAsZeroThenTheScanCode) {
    Keyboard k;
    EXPECT_FALSE(k.KeyPressed());
    k.Push('a');
    k.PushExtended(scan::Up);
    k.Push(13);
    EXPECT_EQ(k.ReadKey(), 'a');
    EXPECT_EQ(k.ReadKey(), 0);
    EXPECT_TRUE(k.KeyPressed()) << "the scan code is still waiting";
    EXPECT_EQ(k.ReadKey(), scan::Up);
    EXPECT_EQ(k.ReadKey(), 13);
    EXPECT_FALSE(k.KeyPressed());
}

TEST(Keyboard, AFullBufferDropsTheKeyAndInsertToggles) {
    Keyboard k;
    for (std::size_t i = 0; i < Keyboard::kCapacity; ++i) EXPECT_TRUE(k.Push('x'));
    EXPECT_FALSE(k.Push('y'));
    // The refused key must not have displaced any of those already waiting.
    for (std::size_t i = 0; i < Keyboard::kCapacity; ++i) EXPECT_EQ(k.ReadKey(), 'x');
    EXPECT_FALSE(k.KeyPressed());
    EXPECT_FALSE(k.InsertMode());
    k.ToggleInsert();
    EXPECT_TRUE(k.InsertMode());
}

}  // namespace
}  // namespace etacs::platform
