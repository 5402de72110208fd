#!/usr/bin/env bash
# Records again the traces that the replay tests keep in tests/traces: each
# service operation (read, program, compare, ESN, the short numbers saved,
# written and cleared) run as the menus run it against etacs-phonesim
# --log, in real time over its pty. A trace is replaced only when the
# operation left what it leaves against the simulated telephone in process
# and the program's own trace of it carries the same bytes; the others stay
# as they were and the script ends with status 1. Run it when the program's
# or the simulated telephone's bytes change on purpose, and commit the
# traces with that change.
#
# Usage: scripts/record-traces.sh [OPERATION...]
#        (BUILD_DIR chooses the build folder; default build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j6 --target record_traces etacs-phonesim

# The recorder chooses its own line (etacs-phonesim's pty); these keep the
# machine's own ports out of reach whatever it inherits.
export ETACS_COM1=none ETACS_COM2=none
"$build/tests/traces/record_traces" "$build/tools/phonesim/etacs-phonesim" tests/traces "$@"
