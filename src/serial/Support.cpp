/*
 * Keeps block pointers null after a failure or a free, tells PS/2-class machines by their BIOS
 * bytes, and times waits on a tick count the caller passes in.
 */
#include "serial/Support.h"

namespace etacs::serial {

bool AllocBlock(platform::Heap& heap, void*& block, std::uint16_t size) {
    block = heap.Allocate(size);
    return block != nullptr;
}

void FreeBlock(platform::Heap& heap, void*& block, std::uint16_t size) {
    if (block != nullptr) heap.Free(block, size);
    block = nullptr;
}

bool IsPs2Machine(const platform::BiosData& bios) {
    if (bios.ModelByte > 0xFC) return false;
    if (!bios.ConfigTable || bios.ConfigTableAddress == 0) return false;
    const std::uint8_t model = (*bios.ConfigTable)[2];
    const std::uint8_t submodel = (*bios.ConfigTable)[3];
    if (submodel & 0x80) return false;
    if (model < 0xFC) return true;
    return model == 0xFC && submodel > 3;
}

void StartTimer(Timer& timer, std::uint32_t ticks, std::uint32_t now_ticks) {
    // TimerExpired allows for a single midnight restart, so no wait may be longer than a day.
    if (ticks > kTicksPerDay) ticks = kTicksPerDay;
    timer.Start = now_ticks;
    timer.Deadline = now_ticks + ticks;
}

// Started at 1573030 for 20 ticks, the deadline is 1573050; after midnight a count of 11 stands
// for 1573051 and has expired.
bool TimerExpired(const Timer& timer, std::uint32_t now_ticks) {
    if (now_ticks > timer.Deadline) return true;
    // The count restarted at midnight.
    return now_ticks < timer.Start && now_ticks + kTicksPerDay > timer.Deadline;
}

}  // namespace etacs::serial
