#!/usr/bin/env bash
# Builds and runs every benchmark and prints their figures beside the
# budgets: read, program and compare over a pty against etacs-phonesim, the whole
# program idle in the editor, what the program writes to its terminal
# (under xterm and under tmux, where each figure comes with its floor
# worked out in the same run), and eight batch reads at once. A benchmark
# reports; only batch_many_bench also fails on a figure over its budget,
# and the script then ends with its status once every benchmark has run.
#
# Usage: scripts/bench.sh   (BUILD_DIR chooses the build folder, default
# build; JOBS or CMAKE_BUILD_PARALLEL_LEVEL the build's jobs, default one a
# core)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=jobs.sh
source scripts/jobs.sh
jobs=$(etacs_jobs)

bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
benches=(link_exchange_bench program_idle_bench terminal_bytes_bench batch_many_bench)

cmake -S . -B "$build" -DBUILD_TESTING=ON -DETACS_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${benches[@]}"

# The benchmarks choose their own lines (etacs-phonesim's pty, the built-in
# simulated telephone); these keep the machine's own ports out of reach
# whatever a benchmark inherits.
export ETACS_COM1=none ETACS_COM2=none
status=0
for b in "${benches[@]}"; do
    echo "== $b"
    "$build/bench/$b" || status=$?
done
exit "$status"
