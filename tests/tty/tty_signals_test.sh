#!/usr/bin/env bash
# Signals, in a real terminal (tmux): every signal whose default would end
# the program ends it in order, as SIGTERM does, idle and in the middle of
# an exchange over a pty to etacs-phonesim: the terminal's modes and speed
# are as before the program, and so are the pty's, which the exchange had
# raised to its own speed. The program dies of the signal it got, so that
# whoever sent it sees it. A write that a signal would punish instead fails
# and is reported: a save past the file-size limit (SIGXFSZ) shows its error
# box and the program goes on; standard error into a pipe nobody reads
# (SIGPIPE) does not change how the program ends.
#
# Usage: tty_signals_test.sh BINARY PHONESIM [PART...]
#   PART: idle, exchange or writes (default: all three); the test suite runs
#   them side by side.
set -u

if [[ $# -lt 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 BINARY PHONESIM [idle|exchange|writes...] (executable etacs-service and etacs-phonesim)" >&2
    exit 2
fi
PARTS=("${@:3}")
((${#PARTS[@]} > 0)) || PARTS=(idle exchange writes)
for part in "${PARTS[@]}"; do
    [[ $part =~ ^(idle|exchange|writes)$ ]] || {
        echo "$0: no part $part (idle, exchange, writes)" >&2
        exit 2
    }
done
PROGRAM=$(realpath "$1")
PHONESIM=$(realpath "$2")
BINARY=$PROGRAM
TEST_NAME=tty_signals_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"
# An exchange in real time takes several seconds.
TIME_LIMIT_S=120

# Every signal that ends a program by default and can be caught: the ones a
# user or a script sends, the timers', the resource limits', the real-time
# ones at both ends of their range.
ENDING=(TERM INT HUP QUIT USR1 USR2 ALRM XCPU VTALRM PROF IO PWR STKFLT RTMIN RTMAX)

editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING" && off_screen " ERROR "; }
exited_or_asks() { exited || on_screen "Data not saved!"; }
slave_speed() { stty -F "$SLAVE" speed; }
speed_raised() { [[ $(slave_speed) != "$SPEED_BEFORE" ]]; }

# send SIGNAL: sends it to the program; the exit status it must end with
# is EXPECTED.
send() {
    local pid
    pid=$(program_pid)
    [[ -n $pid ]] || fail "cannot find the program's process"
    kill -s "$1" "$pid" || fail "cannot send SIG$1 to $pid"
    EXPECTED=$((128 + $(kill -l "$1")))
}

idle_case() {
    local sig=$1
    start "idle-$sig" 80 25 /c1 --com1=sim
    wait_for "the editor" editor_back
    send "$sig"
    check_after_exit "$EXPECTED"
}

exchange_case() {
    local sig=$1
    start_phonesim "exchange-$sig"
    local slave_before
    slave_before=$(stty -g -F "$SLAVE") || fail "cannot read the pty's settings"
    SPEED_BEFORE=$(slave_speed)
    start "exchange-$sig" 80 25 /c1 "--com1=$SLAVE"
    wait_for "the editor" editor_back
    keys F2
    wait_for "the reading box" on_screen "from the mobile telephone."
    wait_for "the read at its own speed" speed_raised
    # The telephone holds still, so the read cannot end before the signal.
    kill -STOP "$SIM_PID"
    send "$sig"
    check_after_exit "$EXPECTED"
    [[ $(stty -g -F "$SLAVE") == "$slave_before" ]] ||
        fail "the pty's settings were not put back (speed $(slave_speed), $SPEED_BEFORE before)"
    stop_phonesim
}

# A save that runs into the file-size limit after its first blocks fails
# with its own error box, and the program goes on as after any failed save.
file_size_case() {
    wrapper limited "exec prlimit --fsize=200 -- '$PROGRAM' \"\$@\""
    start file-size 80 25 /c1 --com1=sim
    BINARY=$PROGRAM
    wait_for "the editor" editor_back
    keys M-v
    wait_for "the prompt for the save" on_screen "Name for configuration save"
    keys C-x
    type_text LIMITED.SAV
    keys Enter
    wait_for "the save's error" on_screen "Write to SAVE file failed."
    on_screen "File too large" || fail "the save's error does not say why"
    type_text " "
    wait_for "the editor after the error" editor_back
    local left
    left=$(find "$WORK" -maxdepth 1 -name 'LIMITED*')
    [[ -z $left ]] || fail "the failed save left $left"
    keys M-x
    wait_for "the end or the question" exited_or_asks
    exited || type_text y
    check_after_exit 0
}

# Standard error is a pipe whose reader has gone when the program, at its
# end, names the port that could not be opened.
pipe_case() {
    local fifo="$WORK/stderr.fifo"
    mkfifo "$fifo" || fail "cannot make a FIFO"
    # Reader and writer both, so that the program's open does not wait.
    exec 7<>"$fifo"
    wrapper piped "exec '$PROGRAM' \"\$@\" 2>'$fifo'"
    # Not into tmux, which would keep the pipe read.
    start pipe 80 25 /c1 "--com1=$WORK/no-such-adapter" 7<&-
    BINARY=$PROGRAM
    wait_for "the port error" on_screen "Unable to open Comport."
    exec 7<&-
    type_text " "
    wait_for "the editor after the port error" on_screen "CUSTOMER DATA"
    keys M-x
    check_after_exit 0
}

for part in "${PARTS[@]}"; do
    case $part in
    idle) for sig in "${ENDING[@]}"; do idle_case "$sig"; done ;;
    exchange) for sig in "${ENDING[@]}"; do exchange_case "$sig"; done ;;
    writes)
        file_size_case
        pipe_case
        ;;
    esac
done
echo "tty_signals_test: all passed (${PARTS[*]})"
