#!/usr/bin/env bash
# A device named as a port must be a serial line, not a terminal somebody
# works at, in a real terminal (tmux): the program's own terminal, under
# its alias /dev/tty and under its own name, and the terminal of another
# session (another tmux window) are refused before anything on them
# changes, with the reason in the error box and on standard error at the
# end; the pty etacs-phonesim made for the link is a line like any other.
#
# Usage: tty_devices_test.sh BINARY PHONESIM
set -u

if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 BINARY PHONESIM (executable etacs-service and etacs-phonesim)" >&2
    exit 2
fi
PROGRAM=$(realpath "$1")
PHONESIM=$(realpath "$2")
BINARY=$PROGRAM
TEST_NAME=tty_devices_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

OWN="the program's own terminal, not a serial line"
OTHER="a terminal in use by another session, not a serial line"

editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING" && off_screen " ERROR "; }
pane_tty() { tmx display -p -t "$1" '#{pane_tty}'; }

# The error box's text, its rows joined with spaces: a reason word-wrapped
# into the box reads as one line.
box_text() {
    screen_text | awk '
        / ERROR / { inside = 1; next }
        inside && /╚/ { exit }
        inside {
            n = split($0, parts, "║")
            if (n >= 3) { text = parts[2]; gsub(/^ +| +$/, "", text); if (text != "") line = line " " text }
        }
        END { print substr(line, 2) }'
}

# refused NAME DEVICE REASON ARGS...: the program, started with ARGS (or by
# the wrapper), opens COM1 at once and must refuse DEVICE for REASON. The
# read tried on it afterwards sends nothing anywhere: the program writes
# only UTF-8 on its terminal, and the read's first command byte (0xDF) on
# its own is not.
refused() {
    local name=$1 device=$2 reason=$3
    shift 3
    start "$name" 80 25 /c1 "$@"
    BINARY=$PROGRAM
    [[ $device != own-pane ]] || device=$(pane_tty "$name")
    wait_for "the port error" on_screen "Unable to open Comport."
    local box
    box=$(box_text)
    [[ $box == *"COM1 $device: $reason"* ]] || fail "the box does not give the reason: '$box'"
    type_text " "
    wait_for "the editor after the port error" editor_back
    keys F2
    wait_for "the read's error" on_screen " ERROR "
    type_text " "
    wait_for "the editor after the read" editor_back
    keys M-x
    check_after_exit 0
    iconv -f UTF-8 -t UTF-8 "$WORK/$name.all" >/dev/null 2>&1 ||
        fail "bytes of the link reached the program's terminal"
    # The line is longer than the pane is wide: its rows joined.
    tmx capture-pane -p -J -t "$name" | grep -qxF "etacs-service: $device: $reason" ||
        fail "standard error does not give the reason at the end"
}

# The program's own terminal as /dev/tty, from the environment, and by its
# own name (/dev/pts/N).
wrapper alias "ETACS_COM1=/dev/tty exec '$PROGRAM' \"\$@\""
refused own-alias /dev/tty "$OWN"
wrapper own-name "exec '$PROGRAM' \"\$@\" \"--com1=\$(tty)\""
refused own-name own-pane "$OWN"

# Another window's terminal, which a shell there has as its controlling
# terminal; its modes before and after must be the same, and its screen
# stays empty.
tmx new-session -d -s other -x 80 -y 25 'exec sleep 600' || fail "tmux could not start a session"
other_tty=$(pane_tty other)
other_before=$(stty -g -F "$other_tty") || fail "cannot read the other window's modes"
refused other-session "$other_tty" "$OTHER" "--com1=$other_tty"
[[ $(stty -g -F "$other_tty") == "$other_before" ]] || fail "the other window's modes changed"
[[ -z $(tmx capture-pane -p -t other | tr -d ' \n') ]] || fail "bytes of the link reached the other window"

# etacs-phonesim's pty is nobody's terminal: the telephone answers on it.
start_phonesim phonesim
start phonesim 80 25 /c1 "--com1=$SLAVE"
wait_for "the editor" editor_back
keys M-n
wait_for "the ESN" on_screen "The ESN in the telephone is"
type_text " "
wait_for "the editor after the ESN" editor_back
keys M-x
check_after_exit 0
echo "tty_devices_test: all passed"
