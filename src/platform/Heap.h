#pragma once
// The program's memory as DOS gave it: a fixed amount, and allocation that
// either ends the program when it runs out or, once the failure hook says
// so, returns nothing. Tests shrink it to make allocations fail.

#include <cstddef>
#include <cstdint>

namespace etacs::platform {

class Heap {
public:
    enum class OnFailure { EndProgram, ReturnNothing };

    explicit Heap(std::size_t capacity = 400 * 1024) : capacity_(capacity) {}

    // nullptr when the request does not fit and the hook says ReturnNothing;
    // a request of size 0 gives a valid pointer that owns nothing.
    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size);

    void SetOnFailure(OnFailure on_failure) { on_failure_ = on_failure; }
    void SetCapacity(std::size_t capacity) { capacity_ = capacity; }
    std::size_t Used() const { return used_; }

private:
    std::size_t capacity_;
    std::size_t used_ = 0;
    OnFailure on_failure_ = OnFailure::EndProgram;
};

}  // namespace etacs::platform
