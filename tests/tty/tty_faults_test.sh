#!/usr/bin/env bash
# Faults in the middle of an exchange, in a real terminal (tmux), in real
# time: the device behind COM1 vanishes (etacs-phonesim killed with its pty),
# or the program gets SIGTERM or SIGHUP, during a read, a program, a
# short-number save and a short-number write; over a pty to etacs-phonesim
# and against the built-in telephone. Whatever happens, the terminal comes
# back usable, the pty's settings are put back while it still exists, the
# short-number file on the disk is the one from before, and a vanished
# device ends the operation with the operation's own error, which says the
# device went away, on the screen and on standard error at the end, the
# data in the editor as they were.
#
# Usage: tty_faults_test.sh BINARY PHONESIM [OPERATION...]
#   OPERATION: read, program, save or write (default: all four); the test
#   suite runs one operation a test, side by side.
set -u

if [[ $# -lt 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 BINARY PHONESIM [OPERATION...] (executable etacs-service and etacs-phonesim)" >&2
    exit 2
fi
OPERATIONS=("${@:3}")
((${#OPERATIONS[@]} > 0)) || OPERATIONS=(read program save write)
for operation in "${OPERATIONS[@]}"; do
    [[ $operation =~ ^(read|program|save|write)$ ]] || {
        echo "$0: no operation $operation (read, program, save, write)" >&2
        exit 2
    }
done
BINARY=$(realpath "$1")
PHONESIM=$(realpath "$2")
TEST_NAME=tty_faults_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"
# An exchange in real time takes several seconds.
TIME_LIMIT_S=120

# The short-number file a technician keeps: 60 numbers, DOS line ends.
KEPT="$WORK/kept.txt"
for ((i = 1; i <= 60; ++i)); do printf '%d KEPT FILE %d\r\n' "$i" "$((4700 + i))"; done >"$KEPT"

editor_page() { screen_text | sed -n '/CUSTOMER DATA/,/Service date/p'; }
editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING" && off_screen " ERROR "; }
exited_or_asks() { exited || on_screen "Data not saved!"; }
screen_matches() { screen_text | grep -qE -- "$1"; }

# OPERATION: the keys that start it and answer its questions, the text that
# shows its data crossing, and the errors a vanished device can end it with:
# the transfer's own, or, where the device went before the telephone took
# the command, the telephone's wrong answer.
begin_operation() {
    case $1 in
    read)
        keys F2
        UNDER_WAY="Reading Country Data" ERRORS="Receive error\\.|not respond as expected\\."
        ;;
    program)
        keys F3
        wait_for "the confirmation" on_screen "Program mobile telephone!"
        type_text y
        UNDER_WAY="Writing Country Data 1" ERRORS="Transmit error\\.|not respond as expected\\."
        ;;
    save)
        keys M-r
        wait_for "the prompt for the save" on_screen "Name for short number save"
        keys Enter
        wait_for "the question about the existing file" on_screen "File already exists!"
        type_text y
        UNDER_WAY=" short numbers" ERRORS="Receive error\\.|not respond as expected\\."
        ;;
    write)
        keys M-f
        wait_for "the prompt for the file to write" on_screen "Name for load"
        keys Enter
        # A tenth of the bar done, the rest to do.
        UNDER_WAY=$'\u2588\u2588\u2591' ERRORS="Transmit error\\.|not respond as expected\\."
        ;;
    esac
}

# run_case LINE OPERATION FAULT: LINE is pty or sim, FAULT vanish, TERM or HUP.
run_case() {
    local line=$1 operation=$2 fault=$3
    local name=$line-$operation-$fault com1=sim settings_before=""
    if [[ $line == pty ]]; then
        start_phonesim "$name"
        com1=$SLAVE
        settings_before=$(stty -g -F "$SLAVE") || fail "cannot read the pty's settings"
    fi
    cp "$KEPT" "$WORK/SHORTNO1.TXT"
    start "$name" 80 25 /c1 "--com1=$com1"
    wait_for "the editor" editor_back
    local page_before
    page_before=$(editor_page)
    begin_operation "$operation"
    wait_for "the $operation under way" on_screen "$UNDER_WAY"
    # The telephone holds still, so the operation cannot end before the
    # fault comes.
    [[ -z $SIM_PID ]] || kill -STOP "$SIM_PID"
    case $fault in
    vanish)
        kill -KILL "$SIM_PID"
        wait "$SIM_PID" 2>/dev/null
        SIM_PID=""
        wait_for "the $operation's own error" screen_matches "$ERRORS"
        on_screen " ERROR " || fail "the $operation's error is not in an error box"
        on_screen "went away" || fail "the error box does not say that the device went away"
        type_text " "
        wait_for "the editor after the error" editor_back
        [[ $(editor_page) == "$page_before" ]] || fail "the data in the editor changed"
        keys M-x
        wait_for "the end or the question" exited_or_asks
        exited || type_text y
        check_after_exit 0
        # The same cause on standard error, once the terminal is back.
        tr -d '\r' <"$WORK/$name.all" |
            grep -aqE "etacs-service: .*($ERRORS) \(.*COM1 $com1 went away\)\$" ||
            fail "standard error does not name the device that went away"
        ;;
    TERM | HUP)
        local pid code=143
        [[ $fault == HUP ]] && code=129
        pid=$(program_pid)
        [[ -n $pid ]] || fail "cannot find the program's process"
        kill "-$fault" "$pid" || fail "cannot send SIG$fault to $pid"
        check_after_exit "$code"
        if [[ $line == pty ]]; then
            [[ $(stty -g -F "$SLAVE") == "$settings_before" ]] ||
                fail "the pty's settings were not put back"
        fi
        ;;
    esac
    stop_phonesim
    cmp -s "$KEPT" "$WORK/SHORTNO1.TXT" || fail "the short-number file on the disk changed"
    local left
    left=$(find "$WORK" -maxdepth 1 -name '*SHORTNO1.TXT?*')
    [[ -z $left ]] || fail "left behind: $left"
}

for operation in "${OPERATIONS[@]}"; do
    for fault in vanish TERM HUP; do run_case pty "$operation" "$fault"; done
    for fault in TERM HUP; do run_case sim "$operation" "$fault"; done
done
echo "tty_faults_test: all passed (${OPERATIONS[*]})"
