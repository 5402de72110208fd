#!/usr/bin/env bash
# Builds the libFuzzer binaries with clang and runs each fuzz target for a
# while (seconds, default 5) from its seed corpus. New findings are written
# to build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-5}
jobs=$(nproc)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
      -DETACS_FUZZ=ON -DETACS_BUILD_BENCH=OFF >/dev/null
targets=(display_stream read_area menu_loader terminal_input menu_source editor_loader editor_source data_source load_file short_number_file)
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzz}"
for t in "${targets[@]}"; do
    work=build-fuzz/findings/$t
    mkdir -p "$work/corpus"
    cp -n fuzz/corpus/"$t"/* "$work/corpus/" 2>/dev/null || true
    echo "fuzzing $t for ${seconds}s"
    ETACS_COM1=none ETACS_COM2=none \
        build-fuzz/fuzz/"$t"_fuzz -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="$work/" "$work/corpus" 2>&1 | tail -n 2
done
