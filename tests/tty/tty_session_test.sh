#!/usr/bin/env bash
# A technician's session in a real terminal (tmux) with the simulated
# telephone on COM1: the port choice, the editor, the menus by key and by
# mouse, the about box and the way out, and the terminal usable afterwards.
# Then a shorter session under each display switch: /M uses no colour but
# black, white and grey; /E draws a window in one step instead of growing
# it; /nm leaves clicks alone while every key still works. Last, the same
# screens under each terminal tmux may be told it is.
#
# Usage: tty_session_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_session_test
TTY_COM1=sim
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

ABOUT_TEXT="S E R V I C E   P R O G R A M"
DOUBLE_TOP_LEFT=$'\u2554'

click_on() {
    cell_of "$1"
    click "$CELL_COL" "$CELL_ROW"
}

both_on_screen() { on_screen "$1" && on_screen "$2"; }
# The Edit menu's box, which lists the editor's pages.
edit_box_shown() { both_on_screen "Country data 1" "Radio parameters"; }
# Some other title's box: a box is open, but not the Edit menu's.
other_box_shown() { off_screen "Country data 1" && screen_text | sed -n 2p | grep -qF $'\u250c'; }
about_shown() { both_on_screen "$ABOUT_TEXT" "Press any key"; }
about_gone_editor_back() { off_screen "$ABOUT_TEXT" && screen_text | grep -qE "(CUSTOMER|COUNTRY) DATA"; }
line_matches() { screen_text | grep -qE -- "$1"; }

# What the terminal receives between record_output and stop_recording.
record_output() { RECORD_FROM=$(output_size); }
recorded() { output_since "$RECORD_FROM" | grep -qF -- "$1"; }
stop_recording() { RECORD_TO=$(output_size); }
corners_recorded() {
    output_since "$RECORD_FROM" | head -c "$((RECORD_TO - RECORD_FROM))" |
        grep -oF -- "$DOUBLE_TOP_LEFT" | wc -l
}

# Records what the terminal receives while the about box opens and sets
# CORNERS to how many top-left corners of a double frame were drawn: one
# for a window drawn at once, one per step for a growing one. Pre: the
# about box opens when KEY is pressed.
about_box_corners() {
    record_output
    keys "$1"
    wait_for "the about box" about_shown
    # The box's last line is drawn after its frame, so the frame is all in.
    wait_for "the about box's last line in the output" recorded "Press any key"
    stop_recording
    CORNERS=$(corners_recorded)
}

# Monochrome: every colour on the screen is black, white or a grey, in the
# 8, 16 or 256 colour forms or as RGB with equal parts.
only_greys() {
    local codes
    codes=$(screen_colours | grep -oE $'\e\\[[0-9;:]*m' | tr -d $'\e[m' | sort -u)
    [[ -n $codes ]] || fail "the capture has no attributes at all"
    local bad
    bad=$(awk -F'[;:]' '
        function grey256(n) { return n == 0 || n == 7 || n == 8 || n == 15 || n == 16 || n >= 231 }
        {
            for (i = 1; i <= NF; ++i) {
                p = $i + 0
                if ((p == 38 || p == 48) && $(i + 1) == 5) {
                    if (!grey256($(i + 2) + 0)) print $0
                    i += 2
                } else if ((p == 38 || p == 48) && $(i + 1) == 2) {
                    if (!($(i + 2) == $(i + 3) && $(i + 3) == $(i + 4))) print $0
                    i += 4
                } else if ((p >= 31 && p <= 36) || (p >= 41 && p <= 46) ||
                           (p >= 91 && p <= 96) || (p >= 101 && p <= 106)) {
                    print $0
                }
            }
        }' <<<"$codes" | sort -u | tr '\n' ' ')
    [[ -z $bad ]] || fail "colours under /M on the $1: SGR $bad"
}

open_simulated_telephone() {
    wait_for "the port choice" on_screen "SELECT COM PORT"
    [[ ${1:-} == /nm ]] || check_mouse_reporting_on
    type_text 1
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    if on_screen "Unable to open Comport."; then fail "the simulated telephone did not open"; fi
}

cursor_at() { [[ $(pane_format '#{cursor_x} #{cursor_y}') == "$(($1 - 1)) $(($2 - 1))" ]]; }

# A click on a field's value (its first cell, away from the first field,
# where the editor starts) puts the cursor there, and what is typed next
# goes there.
click_into_a_field() {
    local label="Own number          "
    # The number the configuration loaded at start holds.
    local number
    number=$(screen_text | sed -n "s/.*${label}\([0-9A]\{10\}\).*/\1/p")
    [[ ${#number} == 10 ]] || fail "no own number of ten digits on the first page"
    cell_of "$label"
    local col=$((CELL_COL + ${#label})) row=$CELL_ROW
    if cursor_at "$col" "$row"; then fail "the editor starts on the own number"; fi
    click "$col" "$row"
    wait_for "the cursor on the clicked cell" cursor_at "$col" "$row"
    local typed=5
    [[ ${number:0:1} == 5 ]] && typed=6
    type_text "$typed"
    wait_for "the digit typed at the clicked place" line_matches "${label}${typed}${number:1}"
}

# row_colours ROW: the row as tmux captures it, with its attributes.
row_colours() { screen_colours | sed -n "${1}p"; }

# The drawn pointer shows where the mouse was used and goes when a key is
# typed: a click on the desktop (which does nothing there) changes its row
# until a key that changes nothing else.
pointer_while_the_mouse_is_used() {
    local row=23 before
    before=$(row_colours "$row")
    click 3 "$row"
    wait_for "the pointer on the clicked cell" test "$(row_colours "$row")" != "$before"
    keys Right
    wait_for "the pointer gone after a key" test "$(row_colours "$row")" == "$before"
}

run_full() {
    start full 80 25
    open_simulated_telephone
    pointer_while_the_mouse_is_used
    click_into_a_field

    keys Escape
    wait_for "the Edit menu's box" edit_box_shown
    keys Right
    wait_for "the next title's box" other_box_shown
    keys Left
    wait_for "the Edit menu's box again" edit_box_shown
    keys Down Enter
    wait_for "the first country page" on_screen "COUNTRY DATA 1"
    if on_screen "Radio parameters"; then fail "the menu box stayed open over the chosen page"; fi

    keys Escape
    wait_for "the Edit menu's box from the country page" edit_box_shown
    click_on "Country data 3"
    keys Enter
    wait_for "the clicked item's page" on_screen "COUNTRY DATA 3"

    click_on "Info"
    wait_for "the Info menu's box after a click on its title" on_screen "About this program"
    about_box_corners Enter
    ((CORNERS > 1)) || fail "the about box did not grow: $CORNERS frame step(s) drawn"
    keys Space
    wait_for "the about box to close" about_gone_editor_back

    # The digit typed into the own number was neither saved nor sent: the
    # exit entry asks first.
    keys M-x
    wait_for "the question about the unsaved data" on_screen "Data not saved!"
    type_text y
    check_after_exit 0
}

# start, port, editor, about box by F1, a key, exit; SWITCH's own checks on
# the way.
run_switch() {
    local name=$1 switch=$2
    start "$name" 80 25 "$switch"
    wait_for "the port choice" on_screen "SELECT COM PORT"
    [[ $switch != /M ]] || only_greys "port choice"
    open_simulated_telephone "$switch"
    [[ $switch != /M ]] || only_greys "editor's first page"
    if [[ $switch == /nm ]]; then
        # Keyboard-only: the terminal keeps the mouse for selecting text.
        [[ $(pane_format '#{mouse_any_flag}#{mouse_sgr_flag}') == 00 ]] ||
            fail "mouse reporting on under /nm"
        # Input is taken in order: once Esc has opened the Edit box, the
        # click before it has been dealt with. Had the click opened the
        # Info box, Esc would only have closed that.
        click_on "Info"
        keys Escape
        wait_for "the Edit menu's box after a click and Esc" edit_box_shown
        if on_screen "About this program"; then fail "a click opened a menu under /nm"; fi
        keys Enter
        wait_for "the editor's first page from the menu" on_screen "CUSTOMER DATA"
    fi
    about_box_corners F1
    [[ $switch != /M ]] || only_greys "about box"
    if [[ $switch == /E ]]; then
        ((CORNERS == 1)) || fail "the about box was drawn in $CORNERS steps under /E"
    fi
    keys Space
    wait_for "the about box to close" about_gone_editor_back
    keys M-x
    check_after_exit 0
}

# The screen as tmux keeps it, colours as SGR, the status line's time of
# day left aside.
screen_looks() { screen_colours | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/'; }
# The same screen at two polls in a row: nothing more is being drawn.
LAST_LOOKS=""
LOOKS=""
steady() {
    local now
    now=$(screen_looks)
    [[ $now == "$LAST_LOOKS" ]] && return 0
    LAST_LOOKS=$now
    return 1
}

# keep_looks WHAT: waits until the screen is drawn and adds it to $LOOKS.
keep_looks() {
    LAST_LOOKS=""
    wait_for "$1 drawn" steady
    screen_looks >>"$LOOKS"
}

# looks_under TERM: as tmux shows them to a program told TERM, the editor's
# first page, the Edit menu's box (single lines) and the next title's box
# over it, the page chosen from the box, the about box over it and the page
# after it, kept in $WORK/looks-TERM.
looks_under() {
    local term=$1 program=$BINARY
    BINARY=env
    start "looks-$term" 80 25 TERMINFO="$WORK/terminfo" TERM="$term" "$program" /c1
    BINARY=$program
    LOOKS="$WORK/looks-$term"
    : >"$LOOKS"
    wait_for "the editor's first page under TERM=$term" on_screen "CUSTOMER DATA"
    keep_looks "the editor's first page"
    keys Escape
    wait_for "the Edit menu's box under TERM=$term" edit_box_shown
    keep_looks "the Edit menu's box"
    keys Right
    wait_for "the next title's box under TERM=$term" other_box_shown
    keep_looks "the next title's box"
    keys Left
    wait_for "the Edit menu's box again under TERM=$term" edit_box_shown
    keys Down Enter
    wait_for "the first country page under TERM=$term" on_screen "COUNTRY DATA 1"
    keep_looks "the first country page"
    keys F1
    wait_for "the about box under TERM=$term" about_shown
    keep_looks "the about box"
    keys Space
    wait_for "the page back under TERM=$term" about_gone_editor_back
    keep_looks "the page after the about box"
    keys M-x
    check_after_exit 0
}

# Inside tmux the program writes for each terminal other bytes (line glyphs
# in the set the terminal switches to, other moves and colour strings), and
# tmux must come to show from each the screens it shows from a terminal of
# the same colours that has no line-drawing set and no repeat, to which
# every glyph goes in UTF-8.
run_same_looks_under_every_terminal() {
    infocmp -1 -x xterm-256color |
        sed -E '/^[a-z]/s/^[^,]*,/plain-256color|xterm-256color in UTF-8 alone,/;
            /^\t(acsc|smacs|rmacs|enacs|rep)=/d' >"$WORK/plain-256color.src" &&
        tic -x -o "$WORK/terminfo" "$WORK/plain-256color.src" ||
        fail "cannot make the terminal without line drawing"
    local term
    for term in plain-256color xterm-256color screen-256color tmux-256color; do
        looks_under "$term"
    done
    for term in xterm-256color screen-256color tmux-256color; do
        diff "$WORK/looks-plain-256color" "$WORK/looks-$term" >"$WORK/looks-$term.diff" ||
            fail "the screens under TERM=$term differ from those in UTF-8 alone:" \
                "$(head -c 2000 "$WORK/looks-$term.diff")"
    done
    echo "ok: the same screens under every terminal"
}

# paste TEXT: the terminal gets TEXT in one write, as from a paste.
paste() {
    tmx set-buffer -- "$1" && tmx paste-buffer -t "$CURRENT" || fail "tmux could not paste"
}

# Pastes far longer than the 15 keys the key buffer holds: each is typed in
# full at the speed the program takes keys, and the key after it counts.
run_paste() {
    start paste 80 25
    open_simulated_telephone
    # Into the menus: each key acts as typed (Esc opens the Edit box, two
    # Downs and Enter choose its third page).
    paste $'\e\e[B\e[B\r'
    wait_for "the page the pasted keys chose" on_screen "COUNTRY DATA 2"
    # Alt+V, Ctrl+X and a name of 37 characters for the save prompt, then
    # Enter as a key of its own.
    local name=PASTED-ABCDEFGHIJKLMNOPQRSTUVWXYZ.SAV
    paste $'\ev\x18'"$name"
    keys Enter
    wait_for "the file named by the paste" test -s "$WORK/$name"
    keys M-x
    check_after_exit 0
}

run_full
run_paste
run_switch mono /M
run_switch at-once /E
run_switch no-mouse /nm
run_same_looks_under_every_terminal
echo "tty_session_test: all passed"
