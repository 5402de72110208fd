#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same suite
# under the address and undefined-behaviour sanitizers, and each fuzz
# target under libFuzzer for a few seconds. The two suites and the fuzzing
# run side by side once both trees are built. Ends with one line that says
# how each of the three went; the exit status is 0 only when all passed.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh || exit 1
jobs=$(nproc)
status=0

# Each part leaves its verdict in its tree's test-result.txt.
verdict() { cat "$1/test-result.txt" 2>/dev/null || echo "$1: did not finish"; }

# build NAME BUILD_DIR CMAKE_ARGS...: configures and builds one tree.
build() {
    local name=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    rm -f "$dir/test-result.txt"
    cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j"$jobs" ||
        echo "$name: BUILD FAILED" >"$dir/test-result.txt"
}

# run_suite NAME BUILD_DIR: its tests, their output in
# BUILD_DIR/ctest-summary.txt.
run_suite() {
    local name=$1 dir=$2
    local log="$dir/ctest-summary.txt"
    # Half the cores each: the real-time tests (a telephone on a pty, whose
    # protocol has timeouts) must not wait behind twice as many others.
    ctest --test-dir "$dir" --output-on-failure -j"$(((jobs + 1) / 2))" >"$log" 2>&1
    local ctest_status=$?
    local counts
    counts=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    if ((ctest_status == 0)); then
        echo "$name: passed (${counts:-no tests})" >"$dir/test-result.txt"
    else
        echo "$name: FAILED (${counts:-ctest did not finish})" >"$dir/test-result.txt"
    fi
}

build "normal build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# With clang, whose address sanitizer also sees a stack variable used after
# its scope through a lambda's reference, which gcc's does not.
build "sanitizer build" build-asan -DCMAKE_BUILD_TYPE=Debug -DETACS_SANITIZE=ON \
    -DETACS_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++

pids=()
for suite in "normal build:build" "sanitizer build:build-asan"; do
    dir=${suite#*:}
    [[ -f $dir/test-result.txt ]] && continue
    run_suite "${suite%%:*}" "$dir" &
    pids+=($!)
done
# The fuzz targets under libFuzzer for a few seconds each; their seed corpus
# also runs in both suites.
mkdir -p build-fuzz
rm -f build-fuzz/test-result.txt
{
    if bash scripts/fuzz.sh 5 >build-fuzz/short-run.log 2>&1; then
        echo "fuzzing: passed" >build-fuzz/test-result.txt
    else
        echo "fuzzing: FAILED (findings in build-fuzz/findings)" >build-fuzz/test-result.txt
    fi
} &
pids+=($!)
wait "${pids[@]}"

# Each part's report whole, one after the other.
for dir in build build-asan; do
    [[ -f $dir/ctest-summary.txt && $(verdict "$dir") != *"BUILD FAILED"* ]] &&
        cat "$dir/ctest-summary.txt"
done
cat build-fuzz/short-run.log

results=()
for dir in build build-asan build-fuzz; do
    result=$(verdict "$dir")
    # The part's own word, not the counts after it ("1 tests failed" follows
    # "99% tests passed").
    [[ $result == *": passed"* ]] || status=1
    results+=("$result")
done
summary=$(IFS=';'; echo "${results[*]}")
echo "test.sh: ${summary//;/; }"
exit "$status"
