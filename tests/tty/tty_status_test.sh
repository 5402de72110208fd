#!/usr/bin/env bash
# The status line on the last row, in a real terminal (tmux) with the
# simulated telephone on COM1: the port, its line and /T, the configuration
# loaded at start, the mark a typed change sets, the speed while a read
# runs, each result with its time, and a port that could not be opened; in
# the menu bar's colours, and in greys under /M. A read over a change asks
# first, in the exit entry's box, which stands where it always stood: no
# keeps the change, yes reads.
#
# Usage: tty_status_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_status_test
TTY_COM1=sim
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

BAR=$'\u2502'
TIME='[0-9]{2}:[0-9]{2}:[0-9]{2}'

status_row() { screen_text | sed -n 25p; }
# status_is REGEX: the whole last row matches (the capture drops the
# blanks at its end).
status_is() { [[ $(status_row) =~ ^$1\ *$ ]]; }
status_has() { [[ $(status_row) == *"$1"* ]]; }
editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING"; }
editor_page_drawn() { editor_back && on_screen "Service date YYMM"; }

# Rows 17-24, columns 2-31: the confirmation box, frame included.
confirm_box() {
    local line
    screen_text | sed -n 17,24p | while IFS= read -r line; do printf '%s\n' "${line:1:30}"; done
}

# repeat TEXT N: TEXT N times.
repeat() { printf -- "$1%.0s" $(seq "$2"); }

expected_confirm_box() {
    local side=$'\u2551' button_top button_bottom
    button_top=$'\u250c'$(repeat $'\u2500' 6)$'\u2510'
    button_bottom=$'\u2514'$(repeat $'\u2500' 6)$'\u2518'
    printf '%s\n' $'\u2554'"$(repeat $'\u2550' 8) ATTENTION $(repeat $'\u2550' 9)"$'\u2557' \
        "${side}Data not saved!             ${side}" \
        "${side}                            ${side}" \
        "${side}Are you sure (Y/N) ?        ${side}" \
        "${side}${button_top} ${button_top}           ${side}" \
        "${side}"$'\u2502 Yes  \u2502 \u2502 No   \u2502'"           ${side}" \
        "${side}${button_bottom} ${button_bottom}           ${side}" \
        $'\u255a'"$(repeat $'\u2550' 28)"$'\u255d'
}

# The row's colours as tmux captures them: SGR codes of the last row.
status_sgr() { screen_colours | sed -n 25p | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' | tr '\n' ' '; }

run_states() {
    start states 80 25 /c1 /T
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    wait_for "the status line after the start" status_is \
        " COM1 sim /T $BAR TYPEQ7R2.CNF +$BAR $TIME loaded TYPEQ7R2.CNF"
    # Black on grey: SGR 30 and 47 somewhere in the row's codes.
    local sgr
    sgr=$(status_sgr)
    [[ " ${sgr//;/ } " == *" 47 "* && " ${sgr//;/ } " == *" 30 "* ]] ||
        fail "the status line is not black on grey: SGR $sgr"

    # The first field, Y in the configuration.
    type_text n
    wait_for "the mark of the change" status_has "TYPEQ7R2.CNF *"

    keys F2
    wait_for "the question before the read" on_screen "Data not saved!"
    local read_box
    read_box=$(confirm_box)
    [[ $read_box == "$(expected_confirm_box)" ]] ||
        fail "the question's box is not the confirmation box in its place:"$'\n'"$read_box"
    status_has "TYPEQ7R2.CNF *" || fail "the status line changed under the question"
    type_text n
    wait_for "the editor after no" editor_back
    line_on_screen_part "Country 1 on (A)  N" || fail "no did not keep the change"
    status_has "TYPEQ7R2.CNF *" || fail "no took the mark away"

    keys F2
    wait_for "the question again" on_screen "Data not saved!"
    type_text y
    wait_for "the speed while the read runs" status_is " COM1 sim 9600 baud /T $BAR .*"
    wait_for "the editor after the read" editor_back
    wait_for "the read's result" status_is " COM1 sim( 9600 baud)? /T $BAR TYPEQ7R2.CNF +$BAR $TIME read"
    wait_for "the port at rest again" status_is " COM1 sim /T $BAR .*"

    keys M-v
    wait_for "the save prompt" on_screen "Name for configuration save"
    keys C-x
    type_text JOB17.SAV
    keys Enter
    wait_for "the save's result" status_is \
        " COM1 sim /T $BAR JOB17.SAV +$BAR $TIME saved JOB17.SAV"

    # The exit entry asks in the same box, after one more change: the first
    # field the other way round. The status line tells of the save before
    # the editor has drawn its page again.
    wait_for "the editor after the save" editor_page_drawn
    if line_on_screen_part "Country 1 on (A)  Y"; then type_text n; else type_text y; fi
    wait_for "the mark of the last change" status_has "JOB17.SAV *"
    keys M-x
    wait_for "the exit entry's question" on_screen "Data not saved!"
    [[ $(confirm_box) == "$read_box" ]] || fail "the exit entry's box differs from the read's"
    type_text y
    check_after_exit 0
}

# Under /M the row is grey on black, as the menu bar is there: no colour
# but the defaults, black and grey.
run_mono() {
    start mono 80 25 /c1 /M
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    wait_for "the status line under /M" status_is \
        " COM1 sim $BAR TYPEQ7R2.CNF +$BAR $TIME loaded TYPEQ7R2.CNF"
    local sgr code
    sgr=$(status_sgr)
    for code in ${sgr//;/ }; do
        [[ $code =~ ^(0|30|37|39|40|47|49|90|97|100|107)$ ]] || fail "a colour under /M: SGR $sgr"
    done
    keys M-x
    check_after_exit 0
}

# COM2 has no line here: the port error, then a line that says so.
run_no_port() {
    start noport 80 25 /c2
    wait_for "the port error" on_screen "Unable to open Comport."
    type_text x
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    wait_for "no port on the status line" status_is " no port $BAR TYPEQ7R2.CNF +$BAR $TIME loaded TYPEQ7R2.CNF"
    keys M-x
    check_after_exit 0
}

run_states
run_mono
run_no_port
echo "tty_status_test: all passed"
