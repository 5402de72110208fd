#!/usr/bin/env bash
# The command line as a script or a technician uses it: the GNU options
# beside the DOS switches, their errors before the screen is taken, the
# environment's mistakes, and a device path that must not read as "/T".
#
# Usage: tty_command_line_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_command_line_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

# expect STATUS TEXT ENV... -- ARGS...: runs the program without a terminal
# and checks its exit status and that TEXT is in what it printed.
expect() {
    local status=$1 text=$2
    shift 2
    local -a env_vars=()
    while [[ $1 != -- ]]; do
        env_vars+=("$1")
        shift
    done
    shift
    local out code
    out=$(cd "$WORK" && env -i PATH="$PATH" TERM=xterm-256color "${env_vars[@]}" \
        "$BINARY" "$@" 2>&1 </dev/null)
    code=$?
    ((code == status)) || fail "'$*' (${env_vars[*]}) ended with $code, expected $status: $out"
    [[ $out == *"$text"* ]] || fail "'$*' (${env_vars[*]}) did not say '$text': $out"
}

expect 0 "--list-ports" -- --help
expect 0 "--com1=DEVICE" -- -h /T
expect 0 "etacs-service " -- -V
expect 0 "etacs-service " -- --version
expect 2 "unknown option --bogus" -- --bogus
expect 2 "unknown option -T" -- -T
expect 2 "--help lists the options" -- /c1 --colour
expect 2 "--com1 needs a device" -- --com1=
expect 2 "ETACS_COM1 is set but empty" ETACS_COM1= -- /c1
expect 2 "ETACS_COM2 is set but empty" ETACS_COM1=sim ETACS_COM2= -- /c1
# --list-ports opens nothing and always has an answer.
expect 0 "" ETACS_COM1=none -- --list-ports
echo "ok: options without a terminal"

# --com1 wins over ETACS_COM1 (none here); --com2's path has "/t" in it
# (/dev/ttyUSB9), which must not turn on test mode: the test-only handset
# window stays shut.
start paths 80 25 --com2=/dev/ttyUSB9 --com1=sim /c1
wait_for "the editor's first page" on_screen "CUSTOMER DATA"
if on_screen "Unable to open Comport."; then fail "--com1=sim did not win over ETACS_COM1=none"; fi
keys M-h
keys M-i
wait_for "the Info menu" on_screen "About this program"
if on_screen "HANDSET"; then fail "a device path turned on test mode"; fi
keys Enter
wait_for "the about box" on_screen "Press any key"
keys Space
wait_for "the editor again" on_screen "CUSTOMER DATA"
keys M-x
check_after_exit 0
# At the end the program repeats each error it showed, and names the device
# of the port last chosen when it could not be used, not one that failed
# before a choice that worked.
absent="$WORK/no-such-adapter"
start port_failed 80 25 --com2="$absent" --com1=sim
wait_for "the port choice" on_screen "Press digit 2 to use COM2:"
type_text 2
wait_for "the port error" on_screen "Unable to open Comport."
type_text " "
wait_for "the editor after the port error" on_screen "CUSTOMER DATA"
keys M-x
check_after_exit 0
on_screen "etacs-service: $absent" || fail "the failed port last chosen was not named at the end"

start port_replaced 80 25 --com2="$absent" --com1=sim
wait_for "the port choice" on_screen "Press digit 2 to use COM2:"
type_text 2
wait_for "the port error" on_screen "Unable to open Comport."
type_text " "
wait_for "the editor after the port error" on_screen "CUSTOMER DATA"
keys M-o
wait_for "the port choice again" on_screen "Press digit 1 to use COM1:"
type_text 1
wait_for "the editor on COM1" on_screen "CUSTOMER DATA"
if on_screen "Unable to open Comport."; then fail "COM1 (sim) did not open"; fi
keys M-x
check_after_exit 0
# The error shown is repeated at the end, as every error is; the port's
# state at the end is not, since a working choice replaced it.
joined=$(tmx capture-pane -p -J -t port_replaced)
grep -qxF "etacs-service: Unable to open Comport. (COM2 $absent: no such device)" <<<"$joined" ||
    fail "the port error shown was not repeated at the end"
if grep -qF "etacs-service: $absent" <<<"$joined"; then
    fail "the port that failed before a working choice was named as the port in use at the end"
fi

echo "tty_command_line_test: all passed"
