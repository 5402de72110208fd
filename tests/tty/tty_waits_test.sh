#!/usr/bin/env bash
# The error box in a real terminal (tmux), in the run a new user met: no
# port switch, the simulated telephone on COM1 and a COM2 that cannot be
# opened. Choosing COM2 shows "Unable to open Comport." - and the message
# must be on the screen at every moment the box is open, blinking as the
# terminal blinks it, not blanked half of the time. A click on the port
# box's "2" leaves its button down when the error box opens: that button
# must not close the box; released and pressed again, it does.
#
# Usage: tty_waits_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_waits_test
TTY_COM1=sim
TTY_COM2=/nonexistent/tty
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

MESSAGE="Unable to open Comport."

# The message is there each time the screen is looked at, over more than a
# second: longer than a blink's on and off.
message_stays() {
    local i
    for ((i = 1; i <= 15; ++i)); do
        on_screen " ERROR " || fail "the error box closed while $1"
        on_screen "$MESSAGE" || fail "the error box shows no message (look $i, $1)"
        sleep 0.1
    done
}

editor_back() { off_screen " ERROR " && on_screen "CUSTOMER DATA"; }

start waits 80 25
wait_for "the port choice" on_screen "SELECT COM PORT"
type_text 2
wait_for "the error box" on_screen " ERROR "
message_stays "nothing was pressed"
# SGR 5 on the message: the terminal does the blinking.
screen_colours | grep -F "$MESSAGE" | grep -qE $'\e\\[([0-9]+;)*5(;[0-9]+)*m'"$MESSAGE" ||
    fail "the message does not blink"
type_text " "
wait_for "the editor after the error" editor_back

# The port box again, from the menu, answered with a click on its "2".
keys M-p
wait_for "the Port/Test menu" on_screen "Select COM port"
keys Enter
wait_for "the port choice from the menu" on_screen "SELECT COM PORT"
cell_of "Press digit 2"
col=$((CELL_COL - 4)) row=$CELL_ROW
type_text $'\e[<0;'"$col;$row"M
wait_for "the error box after the click" on_screen " ERROR "
message_stays "the button of the click stayed down"
type_text $'\e[<0;'"$col;$row"m
message_stays "the button was released"
click 70 3
wait_for "the editor after a new click" editor_back

keys M-x
check_after_exit 0
