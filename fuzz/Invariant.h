#pragma once
// How a fuzz target reports a broken invariant: a line saying which, then
// an abort, which the fuzzer and the replay in the test suite both take
// for a failure.

#include <cstdio>
#include <cstdlib>

namespace etacs::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace etacs::fuzz
