#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same suite
# under the address and undefined-behaviour sanitizers, and each fuzz
# target under libFuzzer for a few seconds. It prints one line a suite when
# that suite is done, with the output of what failed (a failed test's own
# output, a build's errors), and at the end one line that says how each
# went and names the logs: each suite's whole output is in its tree's
# test.log. The exit status is 0 only when all passed.
#
# JOBS=N (or CMAKE_BUILD_PARALLEL_LEVEL=N) does N jobs at a time, one a core
# by default: the three trees are built one after the other with N jobs,
# then the two suites run side by side with half of them each, then the
# fuzz targets run N at a time.
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=jobs.sh
source scripts/jobs.sh
jobs=$(etacs_jobs) || exit 2

mkdir -p build
if ! bash scripts/install-deps.sh >build/install-deps.log 2>&1; then
    echo "test.sh: installing what is missing failed (build/install-deps.log):"
    tail -n 20 build/install-deps.log
    exit 1
fi

# The suites: each one's tree; its log is the tree's test.log, its verdict
# the tree's test-result.txt.
suites=("normal build" "sanitizer build" "fuzzing")
declare -A tree=(["normal build"]=build ["sanitizer build"]=build-asan [fuzzing]=build-fuzz)
log() { echo "${tree[$1]}/test.log"; }
verdict() { cat "${tree[$1]}/test-result.txt" 2>/dev/null || echo "$1: did not finish"; }
# Each test's output is shown up to this many lines; the log has the rest.
max_lines=80

# build_errors LOG: the lines of a build log that say what went wrong.
build_errors() {
    local errors
    errors=$(grep -E -A3 'error:|Error [0-9]+|CMake Error' "$1" | head -n 60)
    if [[ -n $errors ]]; then echo "$errors"; else tail -n 20 "$1"; fi
}

# failed_tests LOG: each failed test's status line and its output, from
# ctest's --output-on-failure report; the end of the log when ctest itself
# did not get as far as a test.
failed_tests() {
    local shown
    shown=$(awk -v max="$max_lines" -v file="$1" '
        function flush() {
            if (extra > 0) printf "    ... %d more lines in %s\n", extra, file
            extra = 0
        }
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ {
            flush()
            show = $0 ~ /\*\*\*(Failed|Timeout|Exception|Not Run)/
            n = 0
            # Without the dots ctest pads every name to the longest with.
            if (show) { sub(/^ +/, ""); sub(/ \.+ */, " "); print }
            next
        }
        show { if (++n <= max) print; else extra++ }
        END { flush() }' "$1")
    if [[ -n $shown ]]; then echo "$shown"; else tail -n 20 "$1"; fi
}

# report NAME: the suite's line, and what failed when it did not pass.
report() {
    local name=$1 result
    result=$(verdict "$name")
    echo "$result; log $(log "$name")"
    [[ $result == *": passed"* ]] && return
    case $result in
    *"BUILD FAILED"*) build_errors "$(log "$name")" ;;
    *fuzzing*) sed -n '/^fuzzing .* at a time$/,$p' "$(log "$name")" | grep -v '^fuzz.sh: ' ;;
    *) failed_tests "$(log "$name")" ;;
    esac | sed 's/^/    /'
}

# build NAME COMMAND...: builds the suite's tree by COMMAND, its output in
# the log; reports a failure at once.
build() {
    local name=$1
    shift
    mkdir -p "${tree[$name]}"
    rm -f "${tree[$name]}/test-result.txt"
    if ! "$@" >"$(log "$name")" 2>&1; then
        echo "$name: BUILD FAILED" >"${tree[$name]}/test-result.txt"
        report "$name"
    fi
}

# configure_and_build BUILD_DIR CMAKE_ARGS...
configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j"$jobs"
}

# run_suite NAME JOBS: its tests, JOBS at a time (also the package test's
# own build), their output added to its log.
run_suite() {
    local name=$1 n=$2
    local dir=${tree[$name]}
    CMAKE_BUILD_PARALLEL_LEVEL=$n ctest --test-dir "$dir" --output-on-failure -j"$n" \
        >>"$(log "$name")" 2>&1
    local ctest_status=$?
    local counts
    counts=$(grep -Eo '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$(log "$name")" |
        tail -n 1)
    if ((ctest_status == 0)); then
        echo "$name: passed (${counts:-no tests})" >"$dir/test-result.txt"
    else
        echo "$name: FAILED (${counts:-ctest did not finish})" >"$dir/test-result.txt"
    fi
}

build "normal build" configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# With clang, whose address sanitizer also sees a stack variable used after
# its scope through a lambda's reference, which gcc's does not.
build "sanitizer build" configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DETACS_SANITIZE=ON -DETACS_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++
build fuzzing env JOBS="$jobs" bash scripts/fuzz.sh --build

# The two suites side by side with half the jobs each (one after the other
# with one job), each reported as soon as it is done. Half, not all: the
# real-time tests (a telephone on a pty, whose protocol has timeouts) must
# not wait behind twice as many others.
declare -A running=()
for name in "normal build" "sanitizer build"; do
    [[ -f ${tree[$name]}/test-result.txt ]] && continue
    if ((jobs == 1)); then
        run_suite "$name" 1
        report "$name"
    else
        run_suite "$name" $((jobs / 2)) &
        running[$!]=$name
    fi
done
while ((${#running[@]} > 0)); do
    wait -n -p pid
    report "${running[$pid]}"
    unset "running[$pid]"
done

# The fuzz targets under libFuzzer for a few seconds each; their seed corpus
# also runs in both suites.
if [[ ! -f build-fuzz/test-result.txt ]]; then
    if JOBS=$jobs bash scripts/fuzz.sh 5 >>"$(log fuzzing)" 2>&1; then
        echo "fuzzing: passed ($(grep -c ': Done [0-9]* runs' "$(log fuzzing)") targets)" \
            >build-fuzz/test-result.txt
    else
        echo "fuzzing: FAILED (findings in build-fuzz/findings)" >build-fuzz/test-result.txt
    fi
    report fuzzing
fi

status=0
results=()
for name in "${suites[@]}"; do
    result=$(verdict "$name")
    # The part's own word, not the counts after it ("1 tests failed" follows
    # "99% tests passed").
    [[ $result == *": passed"* ]] || status=1
    results+=("$result")
done
summary=$(IFS=';'; echo "${results[*]}")
logs=$(for name in "${suites[@]}"; do log "$name"; done | paste -sd' ')
echo "test.sh: ${summary//;/; }; logs: $logs"
exit "$status"
