#!/usr/bin/env bash
# Builds the program and starts it on COM1 against the built-in simulated
# telephone. Switches given here are passed on (for example /T or /M).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target etacs-service etacs_definitions
export ETACS_COM1="${ETACS_COM1:-sim}" ETACS_COM2="${ETACS_COM2:-none}"
exec ./build/src/etacs-service /c1 "$@"
