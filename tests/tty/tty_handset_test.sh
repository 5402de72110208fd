#!/usr/bin/env bash
# The handset window in a real terminal (tmux) with "/T" and the simulated
# telephone on COM1: pictured keys clicked with the mouse and keys typed
# go to the telephone, and its display follows in the window.
#
# Usage: tty_handset_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_handset_test
TTY_COM1=sim
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"

# The window's interior starts at screen column 38, row 5; the display's
# ten characters are at interior columns 5-14 of rows 4 and 5.
# (cut counts bytes; bash counts characters, the frame's among them.)
display_row() {
    local line
    line=$(screen_text | sed -n "$((4 + $1))p")
    echo "${line:41:10}"
}
display_shows() { [[ $(display_row "$1") == "$2" ]]; }
# The label cell of a pictured key: interior column, row.
click_key() { click $((37 + $1)) $((4 + $2)); }

start handset 80 25 /c1 /T
wait_for "the editor's first page" on_screen "CUSTOMER DATA"
keys M-h
wait_for "the handset window" on_screen "HANDSET"
wait_for "the telephone's idle display" display_shows 4 "IN SERVICE"

# 0 by the mouse (interior column 9, row 18), then 4 1 2 typed, each once
# the one before is shown: a key that comes while the one before goes out
# is dropped.
click_key 9 18
wait_for "the clicked 0" display_shows 5 "         0"
number=0
for digit in 4 1 2; do
    type_text "$digit"
    number+=$digit
    wait_for "the typed $digit" display_shows 5 "$(printf '%10s' "$number")"
done
click_key 5 8  # SEND
wait_for "the call" display_shows 4 "   CALLING"
type_text e
wait_for "the end of the call" display_shows 4 "IN SERVICE"
wait_for "the number gone" display_shows 5 "          "

keys Escape
wait_for "the editor after the window" on_screen "CUSTOMER DATA"
if on_screen "HANDSET"; then fail "the handset window stayed"; fi
keys M-x
check_after_exit 0
