#pragma once
// The allocations the whole test program makes through operator new while
// a count runs; for costs that tell a pass over a list from a copy of it.

#include <cstddef>

namespace etacs::testing {

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // The allocations since the count started.
    std::size_t Made() const;
};

}  // namespace etacs::testing
