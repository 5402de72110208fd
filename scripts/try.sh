#!/usr/bin/env bash
# Builds the program and starts it on COM1 against the built-in simulated
# telephone. It runs in a work folder of its own, build/work, as a
# technician keeps one folder per job: the configuration the build ships is
# copied there when the folder has none, and files saved from the program
# stay there. Switches given here are passed on (for example /T or /M).
# JOBS=N (or CMAKE_BUILD_PARALLEL_LEVEL=N) builds with N jobs; the default
# is one a core.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=jobs.sh
source scripts/jobs.sh
jobs=$(etacs_jobs)

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target etacs-service etacs-defs etacs-phonesim etacs_definitions
work=build/work
mkdir -p "$work"
# The program finds its configuration whatever the case of its name.
if ! find "$work" -maxdepth 1 -iname TYPEQ7R2.CNF | grep -q .; then
    cp build/TYPEQ7R2.CNF "$work/"
fi
export ETACS_COM1="${ETACS_COM1:-sim}" ETACS_COM2="${ETACS_COM2:-none}"
cd "$work"
exec ../src/etacs-service /c1 "$@"
