// The replaced operator new lives alone in its file: seen beside its
// callers, the compiler takes the free in operator delete for a mismatch.

#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> made{0};
}  // namespace

namespace {
void* Allocate(std::size_t size) noexcept {
    if (counting) ++made;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every form but the aligned ones, which keep the library's pair: a form
// left out would hand the library's delete a block of malloc's.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace etacs::testing {

AllocationCount::AllocationCount() {
    made = 0;
    counting = true;
}

AllocationCount::~AllocationCount() {
    counting = false;
}

std::size_t AllocationCount::Made() const {
    return made;
}

}  // namespace etacs::testing
