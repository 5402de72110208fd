#!/usr/bin/env bash
# Builds the libFuzzer binaries with clang (build-fuzz/) and fuzzes the
# targets.
#
#   bash scripts/fuzz.sh [SECONDS] [--jobs N] [TARGET...]
#       Each target (default: all) for SECONDS (default 5) from its seed
#       corpus, N targets at a time. What a target finds goes to
#       build-fuzz/findings/<target>/; the exit status is 1 when any target
#       found something.
#
#   bash scripts/fuzz.sh --build [TARGET...]
#       Only builds the fuzzers.
#
#   bash scripts/fuzz.sh --campaign RUNS [--jobs N] [TARGET...]
#       Each target for RUNS executions in all, shared by N processes that
#       grow one working corpus in build-fuzz/campaign/<target>/corpus.
#       Then the corpus is merged into
#       the fewest inputs that keep its coverage, and those replace the
#       files named by their SHA-1 in fuzz/corpus/<target>/; the hand-named
#       seeds stay as they are. Findings go to
#       build-fuzz/campaign/<target>/findings/, each with a full report.
#       Ends with a table: executions, time, executions a second, corpus
#       before and after, findings.
#
#   N, and the jobs of the build, are JOBS or CMAKE_BUILD_PARALLEL_LEVEL
#   where that is set, else one a core.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=jobs.sh
source scripts/jobs.sh

# The targets, each with the longest input it is given: enough for every
# structure it parses (a whole data file, a page of records, a shipped
# source), no more, since the time of an input grows with its length.
# fuzz/CMakeLists.txt lists the same targets.
targets=(display_stream read_area menu_loader terminal_input menu_source editor_loader
    editor_source data_source load_file short_number_file link_transactions sim_telephone
    trace_replay)
declare -A max_len=(
    [display_stream]=1024 [read_area]=2048 [menu_loader]=2048 [terminal_input]=1024
    [menu_source]=4096 [editor_loader]=4096 [editor_source]=2048 [data_source]=8192
    [load_file]=1024 [short_number_file]=12288 [link_transactions]=2048 [sim_telephone]=4096
    [trace_replay]=4096)
# An input slower than this is a finding: every target is meant to take
# milliseconds.
timeout_s=25

usage() {
    sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

campaign_runs=""
build_only=false
seconds=5
jobs=$(etacs_jobs) || exit 2
selected=()
while (($# > 0)); do
    case $1 in
    --build)
        build_only=true
        shift
        ;;
    --campaign)
        (($# >= 2)) || usage
        campaign_runs=$2
        shift 2
        ;;
    --jobs)
        (($# >= 2)) || usage
        jobs=$2
        shift 2
        ;;
    -h | --help) usage ;;
    [0-9]*)
        seconds=$1
        shift
        ;;
    *)
        [[ -v "max_len[$1]" ]] || {
            echo "fuzz.sh: no target $1 (targets: ${targets[*]})" >&2
            exit 2
        }
        selected+=("$1")
        shift
        ;;
    esac
done
((${#selected[@]} > 0)) || selected=("${targets[@]}")
[[ -z $campaign_runs || $campaign_runs =~ ^[0-9]+$ ]] || usage
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage

# Optimised, as fuzzing builds usually are, with the assertions kept. clang
# does not count the coverage ignore list as a dependency, so its path
# names its content: a change to the list rebuilds everything.
build() {
    mkdir -p build-fuzz
    local sum list
    sum=$(sha1sum fuzz/coverage-ignorelist.txt | cut -c1-12)
    list=$PWD/build-fuzz/coverage-ignorelist-$sum.txt
    cp fuzz/coverage-ignorelist.txt "$list"
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
        -DCMAKE_CXX_FLAGS="-fsanitize-coverage-ignorelist=$list" \
        -DCMAKE_CXX_COMPILER=clang++ -DETACS_FUZZ=ON -DETACS_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz -j"$jobs" --target "${selected[@]/%/_fuzz}"
}

# run_fuzzer TARGET ARGS...: the target's fuzzer with the options every run
# shares. No run may touch the machine's serial ports.
run_fuzzer() {
    local t=$1
    shift
    ETACS_COM1=none ETACS_COM2=none build-fuzz/fuzz/"$t"_fuzz -max_len="${max_len[$t]}" \
        -timeout="$timeout_s" "$@"
}

is_hash_name() { [[ $(basename "$1") =~ ^[0-9a-f]{40}$ ]]; }

# The targets side by side, jobs of them at a time: a few seconds in all
# where there are enough cores, not a few seconds a target.
short_mode() {
    local failed=() t pid status
    local -A running=()
    echo "fuzzing ${selected[*]} for ${seconds}s, $jobs at a time"
    for t in "${selected[@]}" ""; do
        # After the last target (""), whatever still runs.
        while ((${#running[@]} > 0)) && [[ -z $t || ${#running[@]} -ge $jobs ]]; do
            status=0
            wait -n -p pid || status=$?
            short_report "${running[$pid]}" "$status" || failed+=("${running[$pid]}")
            unset "running[$pid]"
        done
        [[ -n $t ]] || break
        local work=build-fuzz/findings/$t
        mkdir -p "$work/corpus"
        cp -n fuzz/corpus/"$t"/* "$work/corpus/" 2>/dev/null || true
        run_fuzzer "$t" -max_total_time="$seconds" -print_final_stats=0 \
            -artifact_prefix="$work/" "$work/corpus" >"$work/run.log" 2>&1 &
        running[$!]=$t
    done
    if ((${#failed[@]} > 0)); then
        echo "fuzz.sh: findings in ${failed[*]} (build-fuzz/findings/)" >&2
        return 1
    fi
}

# short_report TARGET STATUS: the target's line, and the end of its log when
# it found something; fails then.
short_report() {
    local log=build-fuzz/findings/$1/run.log
    if (($2 == 0)); then
        echo "$1: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
    else
        echo "$1: found something (status $2), the end of $log:" >&2
        tail -n 30 "$log" >&2
        return 1
    fi
}

corpus_size() { # DIR: files and bytes
    local n bytes
    n=$(find "$1" -type f | wc -l)
    bytes=$(find "$1" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    echo "$n files $((bytes / 1024)) KB"
}

# Each finding with the report of a run of it alone, with the sanitizers'
# full detail (the campaign runs with less, for speed).
report_findings() {
    local t=$1 findings=$2
    local f
    for f in "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-*; do
        [[ -f $f && ! -f $f.txt ]] || continue
        run_fuzzer "$t" "$f" >"$f.txt" 2>&1 || true
    done
}

campaign_target() {
    local t=$1
    local dir=build-fuzz/campaign/$t
    local corpus=$dir/corpus findings=$dir/findings logs=$dir/logs merged=$dir/merged
    mkdir -p "$corpus" "$findings"
    rm -rf "$logs" "$merged"
    mkdir -p "$logs" "$merged"
    cp -n fuzz/corpus/"$t"/* "$corpus/" 2>/dev/null || true
    local before found_before
    before=$(corpus_size fuzz/corpus/"$t")
    found_before=$(find "$findings" -maxdepth 1 -type f ! -name '*.txt' | wc -l)

    local per=$(((campaign_runs + jobs - 1) / jobs))
    local start end
    start=$(date +%s.%N)
    local i
    for ((i = 1; i <= jobs; ++i)); do
        # Less allocation detail while fuzzing; a finding is run again with
        # all of it.
        ASAN_OPTIONS=malloc_context_size=2 run_fuzzer "$t" -runs="$per" -seed="$i" \
            -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
            >"$logs/$i.log" 2>&1 &
    done
    wait || true
    end=$(date +%s.%N)

    local executed
    executed=$(cat "$logs"/*.log | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}')
    report_findings "$t" "$findings"
    local found
    found=$(find "$findings" -maxdepth 1 -type f ! -name '*.txt' | wc -l)

    # The hand-named seeds first, so that the merge adds only what they do
    # not already cover.
    local f
    for f in fuzz/corpus/"$t"/*; do
        [[ -f $f ]] && ! is_hash_name "$f" && cp "$f" "$merged/"
    done
    if run_fuzzer "$t" -merge=1 -artifact_prefix="$findings/" "$merged" "$corpus" \
        >"$dir/merge.log" 2>&1; then
        for f in fuzz/corpus/"$t"/*; do
            is_hash_name "$f" && rm -f "$f"
        done
        for f in "$merged"/*; do
            is_hash_name "$f" && cp "$f" fuzz/corpus/"$t"/
        done
    else
        echo "fuzz.sh: the merge of $t failed (see $dir/merge.log); its corpus is unchanged" >&2
    fi

    local seconds_taken rate
    seconds_taken=$(echo "$end - $start" | bc)
    rate=$(echo "$executed / $seconds_taken" | bc)
    summary+=("$(printf '%-18s %12d %9.0f s %9d/s   %-18s %-18s %d new' "$t" "$executed" \
        "$seconds_taken" "$rate" "$before" "$(corpus_size fuzz/corpus/"$t")" \
        $((found - found_before)))")
    ((found == found_before)) || any_found=1
}

campaign_mode() {
    summary=()
    any_found=0
    for t in "${selected[@]}"; do
        echo "fuzzing $t: $campaign_runs runs by $jobs processes"
        campaign_target "$t"
    done
    printf '%-18s %12s %11s %11s   %-18s %-18s %s\n' target executions time rate \
        "corpus before" "corpus after" findings
    printf '%s\n' "${summary[@]}"
    if ((any_found)); then
        echo "fuzz.sh: findings in build-fuzz/campaign/*/findings/" >&2
        return 1
    fi
}

build
if [[ $build_only == true ]]; then
    exit 0
elif [[ -n $campaign_runs ]]; then
    campaign_mode
else
    short_mode
fi
