/*
 * Checks the order and the single run of the steps registered for program exit. The steps append
 * letters to a string, so its content shows which ran and when. Register returns the handle that
 * Unregister takes.
 */
#include "platform/ExitChain.h"

#include <gtest/gtest.h>

#include <string>

namespace etacs::platform {
namespace {

TEST(ExitChain, RunsNewestFirstOnceAndSkipsUnlinkedSteps) {
    // Outside the inner block, so it can still be read after the chain's destructor has run.
    std::string order;
    {
        ExitChain chain;
        chain.Register("input", [&] { order += "i"; });
        const int serial = chain.Register("serial", [&] { order += "s"; });
        chain.Register("uart", [&] { order += "u"; });
        chain.Register("display", [&] { order += "d"; });
        chain.Unregister(serial);
        EXPECT_EQ(chain.Names(), (std::vector<std::string>{"input", "uart", "display"}));
        chain.Run();
        EXPECT_EQ(order, "dui");
        chain.Run();
        EXPECT_EQ(order, "dui") << "a second run does nothing";
    }
    EXPECT_EQ(order, "dui") << "nor does the destructor";
}

TEST(ExitChain, AStepMayUnlinkAnotherWhileTheChainRuns) {
    std::string order;
    ExitChain chain;
    const int first = chain.Register("a", [&] { order += "a"; });
    // Being newer, b runs first and removes a before its turn, so Run must heed changes made
    // meanwhile.
    chain.Register("b", [&] {
        order += "b";
        chain.Unregister(first);
    });
    chain.Run();
    EXPECT_EQ(order, "b");
}

}  // namespace
}  // namespace etacs::platform
