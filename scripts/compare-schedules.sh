#!/usr/bin/env bash
# Compares the bytes on the wire of two builds of the program: each service
# operation (read, program, compare, ESN, the short numbers saved, written
# and cleared) is recorded by each build against etacs-phonesim --log, in
# real time over its pty, and the two logs must carry the same bytes in
# both directions, each of the PC's within a tick (55 ms, and 10 ms for a
# pty's late wake-up) of the other's, counted from the PC's byte before it.
# Counted from the PC's first byte, the distance is shown too: a wait of
# the link ends on a tick change, whose phase against that byte differs
# from run to run, so there two runs of the same schedule can be up to two
# ticks apart when their phases are near a tick from each other; the bytes
# over a tick are listed, not failed. Ends with status 1 when the bytes
# differ or one is out of its tick.
#
# Usage: scripts/compare-schedules.sh BUILD_BEFORE BUILD_AFTER [OPERATION...]
#        (each a build folder with tests/traces/record_traces and
#        tools/phonesim/etacs-phonesim built)
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_BEFORE BUILD_AFTER [OPERATION...]" >&2
    exit 2
fi
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
shift 2
ops=("$@")
[ ${#ops[@]} -gt 0 ] || ops=(read program compare esn short-numbers-save short-numbers-write
    short-numbers-clear)

# KEEP=FOLDER keeps the recordings there (FOLDER/before, FOLDER/after).
if [ -n "${KEEP:-}" ]; then
    work=$KEEP
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
# The recorder chooses its own line; these keep the machine's own ports out
# of reach whatever it inherits.
export ETACS_COM1=none ETACS_COM2=none
for side in before after; do
    build=${!side}
    mkdir -p "$work/$side"
    "$build/tests/traces/record_traces" "$build/tools/phonesim/etacs-phonesim" "$work/$side" \
        "${ops[@]}" >"$work/$side.out" 2>&1 || {
        cat "$work/$side.out" >&2
        exit 1
    }
done

# One trace against the other: "pc> XX" and "<ph XX" lines, times in ms.
compare() {
    awk -v tick_ms=54.925 -v late_ms=10 '
        FNR == 1 { file++ }
        $2 == "pc>" || $2 == "<ph" {
            k = file SUBSEP $2; n = ++count[k]; byte[k, n] = $3; at[k, n] = $1
        }
        END {
            status = 0
            for (d = 0; d < 2; d++) {
                dir = d ? "<ph" : "pc>"
                a = 1 SUBSEP dir; b = 2 SUBSEP dir
                if (count[a] != count[b]) { printf "%s: %d bytes, %d bytes\n", dir, count[a], count[b]; status = 1 }
                for (i = 1; i <= count[a] && i <= count[b]; i++)
                    if (byte[a, i] != byte[b, i]) {
                        printf "%s byte %d: %s, %s\n", dir, i, byte[a, i], byte[b, i]; status = 1; break
                    }
            }
            a = 1 SUBSEP "pc>"; b = 2 SUBSEP "pc>"; widest = 0; over = 0; gap_widest = 0
            for (i = 2; i <= count[a] && i <= count[b]; i++) {
                gap = (at[a, i] - at[a, i - 1]) - (at[b, i] - at[b, i - 1])
                if (gap < 0) gap = -gap
                if (gap > gap_widest) gap_widest = gap
                if (gap > tick_ms + late_ms) {
                    printf "  pc> byte %d (%s) %.1f ms apart from the one before\n", i, byte[a, i], gap
                    status = 1
                }
                apart = (at[a, i] - at[a, 1]) - (at[b, i] - at[b, 1])
                if (apart < 0) apart = -apart
                if (apart > widest) widest = apart
                if (apart > tick_ms) { over++; if (over <= 5) printf "  pc> byte %d (%s) %.1f ms apart from the first\n", i, byte[a, i], apart }
            }
            printf "same bytes: %s; the PC'"'"'s %d bytes at most %.1f ms apart from the byte before, %.1f ms from the first (%d over a tick)\n", status ? "no" : "yes", count[a], gap_widest, widest, over
            exit status
        }' "$1" "$2"
}

status=0
for op in "${ops[@]}"; do
    printf '%-20s ' "$op"
    compare "$work/before/$op.trace" "$work/after/$op.trace" || status=1
done
exit $status
