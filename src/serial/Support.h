#pragma once
// What the port objects and the UART driver rest on: the root class, memory
// that reports failure instead of ending the program, a range test, the
// machine check for COM3/COM4, and a tick timer that survives midnight.

#include <cstdint>

#include "platform/Bios.h"
#include "platform/Heap.h"

namespace etacs::serial {

// The root of the port objects: nothing but a virtual destructor.
class SerialObject {
public:
    virtual ~SerialObject() = default;
};

// Pre: the heap returns nothing on failure (the buffer-memory start step).
bool AllocBlock(platform::Heap& heap, void*& block, std::uint16_t size);
void FreeBlock(platform::Heap& heap, void*& block, std::uint16_t size);

inline bool InRange(std::uint16_t value, std::uint16_t low, std::uint16_t high) {
    return low <= value && value <= high;
}

bool IsPs2Machine(const platform::BiosData& bios);

inline constexpr std::uint32_t kTicksPerDay = 1573040;

struct Timer {
    std::uint32_t Start = 0;
    std::uint32_t Deadline = 0;
};

// now_ticks is the BIOS tick count at 0040:006C.
void StartTimer(Timer& timer, std::uint32_t ticks, std::uint32_t now_ticks);
bool TimerExpired(const Timer& timer, std::uint32_t now_ticks);

}  // namespace etacs::serial
