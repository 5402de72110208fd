/*
 * Checks the helpers under the serial driver at their limits: the range test, heap blocks that may
 * fail, detection of PS/2 machines and the tick timer. They take their input as arguments, so no
 * simulated PC is needed.
 */
#include "serial/Support.h"

#include <gtest/gtest.h>

namespace etacs::serial {
namespace {

TEST(Support, InRangeIsInclusive) {
    struct Case {
        std::uint16_t value;
        bool in;
    } cases[] = {{9, false}, {10, true}, {4000, true}, {65521, true}, {65522, false}};
    for (const auto& c : cases) EXPECT_EQ(InRange(c.value, 10, 65521), c.in) << c.value;
}

TEST(Support, AllocBlockReportsFailureAndFreeBlockClears) {
    // The heap holds 100 bytes: the first block of 60 leaves 40, so the second must fail and leave
    // its pointer null.
    platform::Heap heap(100);
    heap.SetOnFailure(platform::Heap::OnFailure::ReturnNothing);
    void* a = nullptr;
    void* b = nullptr;
    EXPECT_TRUE(AllocBlock(heap, a, 60));
    EXPECT_FALSE(AllocBlock(heap, b, 60));
    EXPECT_EQ(b, nullptr);
    FreeBlock(heap, a, 60);
    // The pointer is cleared by the call, which is what makes the second release below do nothing.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(heap.Used(), 0u);
    FreeBlock(heap, a, 60);  // nil: nothing happens
}

TEST(Support, Ps2MachinesByModelAndSubmodel) {
    struct Case {
        std::uint8_t model_byte;
        bool table;
        std::uint32_t address;
        std::uint8_t model, submodel;
        bool ps2;
    } cases[] = {
        {0xFE, true, 0xF000E6F5, 0xF8, 0x00, false},  // model byte above 0xFC
        {0xFC, false, 0xF000E6F5, 0xF8, 0x00, false},  // carry: no table
        {0xFC, true, 0, 0xF8, 0x00, false},            // table at 0000:0000
        {0xFC, true, 0xF000E6F5, 0xF8, 0x80, false},   // submodel bit 7
        {0xFC, true, 0xF000E6F5, 0xF8, 0x00, true},    // model below 0xFC
        {0xFC, true, 0xF000E6F5, 0xFC, 0x04, true},    // 0xFC with submodel above 3
        {0xFC, true, 0xF000E6F5, 0xFC, 0x01, false},   // a PC/AT
    };
    // The first four rows each differ from the fifth, a machine that is accepted, in one field, so
    // each shows one condition refusing on its own.
    for (const auto& c : cases) {
        platform::BiosData bios;
        bios.ModelByte = c.model_byte;
        if (c.table)
            (*bios.ConfigTable)[2] = c.model, (*bios.ConfigTable)[3] = c.submodel;
        else
            bios.ConfigTable.reset();
        // The address is set apart from the table, since a table at address zero must count as
        // none.
        bios.ConfigTableAddress = c.address;
        EXPECT_EQ(IsPs2Machine(bios), c.ps2) << int(c.model) << "/" << int(c.submodel);
    }
}

TEST(Support, TimerSurvivesMidnightAndIsCappedAtOneDay) {
    Timer t;
    // 100 ticks from 1000 give deadline 1100. The timer expires only past it, at 1101.
    StartTimer(t, 100, 1000);
    EXPECT_FALSE(TimerExpired(t, 1100));
    EXPECT_TRUE(TimerExpired(t, 1101));

    // Started 10 ticks before midnight, 20 ticks long: the count restarts.
    StartTimer(t, 20, kTicksPerDay - 10);
    EXPECT_FALSE(TimerExpired(t, kTicksPerDay - 1));
    EXPECT_FALSE(TimerExpired(t, 5));
    EXPECT_FALSE(TimerExpired(t, 10));
    // The deadline is kTicksPerDay + 10. After midnight a reading below the start counts as a day
    // later, so 10 is exactly the deadline and 11 is past it.
    EXPECT_TRUE(TimerExpired(t, 11));

    // The length is cut to one day. A reading of 499 then means kTicksPerDay + 499, one tick short
    // of the deadline.
    StartTimer(t, 10'000'000, 500);
    EXPECT_EQ(t.Deadline, 500 + kTicksPerDay);
    EXPECT_FALSE(TimerExpired(t, 499)) << "one day later, just before it began";
}

}  // namespace
}  // namespace etacs::serial
