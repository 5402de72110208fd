/*
 * Counts the bytes handed out against a capacity while operator new supplies the memory. Free must
 * be given the size Allocate was given, or the count drifts.
 */
#include "platform/Heap.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace etacs::platform {

namespace {
// Its address answers zero-size requests, and Free knows it by that.
std::uint8_t g_empty_block;
}

void* Heap::Allocate(std::size_t size) {
    if (size == 0) return &g_empty_block;
    void* block = used_ + size <= capacity_ ? ::operator new(size, std::nothrow) : nullptr;
    if (block == nullptr) {
        if (on_failure_ == OnFailure::ReturnNothing) return nullptr;
        std::fputs("etacs-service: out of memory\n", stderr);
        std::abort();  // the fatal-signal path still puts the terminal back
    }
    used_ += size;
    return block;
}

void Heap::Free(void* block, std::size_t size) {
    if (block == nullptr || block == &g_empty_block) return;
    ::operator delete(block);
    used_ -= size;
}

}  // namespace etacs::platform
