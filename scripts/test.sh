#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same suite
# under the address and undefined-behaviour sanitizers, then each fuzz
# target under libFuzzer for a few seconds. Ends with one line that says
# how each of the three went; the exit status is 0 only when all passed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1
jobs=$(nproc)
results=()
status=0

# suite NAME BUILD_DIR CMAKE_ARGS...: configures, builds and tests one tree.
suite() {
    local name=$1 dir=$2
    shift 2
    local log="$dir/ctest-summary.txt"
    if ! cmake -S . -B "$dir" "$@" >/dev/null || ! cmake --build "$dir" -j"$jobs"; then
        results+=("$name: BUILD FAILED")
        status=1
        return
    fi
    mkdir -p "$dir"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" | tee "$log"
    local ctest_status=${PIPESTATUS[0]}
    local counts
    counts=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    if ((ctest_status == 0)); then
        results+=("$name: passed (${counts:-no tests})")
    else
        results+=("$name: FAILED (${counts:-ctest did not finish})")
        status=1
    fi
}

suite "normal build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# With clang, whose address sanitizer also sees a stack variable used after
# its scope through a lambda's reference, which gcc's does not.
suite "sanitizer build" build-asan -DCMAKE_BUILD_TYPE=Debug -DETACS_SANITIZE=ON \
    -DETACS_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++

# The fuzz targets under libFuzzer for a few seconds each; their seed corpus
# also ran in both suites above.
if bash scripts/fuzz.sh 5; then
    results+=("fuzzing: passed")
else
    results+=("fuzzing: FAILED (findings in build-fuzz/findings)")
    status=1
fi

summary=$(IFS=';'; echo "${results[*]}")
echo "test.sh: ${summary//;/; }"
exit "$status"
