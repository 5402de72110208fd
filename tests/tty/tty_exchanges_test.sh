#!/usr/bin/env bash
# Reading, comparing and programming a telephone, and saving and writing
# its short numbers, in a real terminal (tmux), in real time, over a pty to
# etacs-phonesim: what a technician does with a telephone on the cable,
# with the program's own terminal, serial line and timing.
#
# Usage: tty_exchanges_test.sh BINARY PHONESIM [PART]
#   PART: data (read, compare, program) or short-numbers; default both, one
#   after the other. The test suite runs the parts side by side.
set -u

if [[ $# -lt 2 || $# -gt 3 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 BINARY PHONESIM [data|short-numbers] (executable etacs-service and etacs-phonesim)" >&2
    exit 2
fi
PART=${3:-all}
[[ $PART =~ ^(data|short-numbers|all)$ ]] || {
    echo "$0: no part $PART (data, short-numbers)" >&2
    exit 2
}
BINARY=$(realpath "$1")
PHONESIM=$(realpath "$2")
TEST_NAME=tty_exchanges_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"
# An exchange in real time takes several seconds.
TIME_LIMIT_S=120

"$PHONESIM" >"$WORK/phonesim.out" 2>"$WORK/phonesim.err" &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null; wait "$SIM_PID" 2>/dev/null; cleanup' EXIT
has_slave() { [[ -s $WORK/phonesim.out ]]; }
wait_for "etacs-phonesim's pty" has_slave
TTY_COM1=$(head -n 1 "$WORK/phonesim.out")
[[ -c $TTY_COM1 ]] || fail "etacs-phonesim printed '$TTY_COM1', not a terminal"

editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING"; }
results_shown() { on_screen "Press Any Key"; }

start exchanges 80 25 /c1
wait_for "the editor's first page" on_screen "CUSTOMER DATA"

if [[ $PART != short-numbers ]]; then
keys F2
wait_for "the reading box" on_screen "from the mobile telephone."
wait_for "the editor after the read" editor_back
if on_screen " ERROR "; then fail "the read failed"; fi

keys F4
wait_for "the compare's results" results_shown
on_screen "Customer Data match" || fail "the customer data do not match after the read"
on_screen "Country Data match" || fail "the country data do not match after the read"
type_text " "
wait_for "the editor after the compare" editor_back

# The second field, country record 1's second mark: Y changes a customer byte.
keys Right
type_text y
wait_for "the changed mark" line_on_screen_part "Country 1 on (B)  Y"
keys F4
wait_for "the compare's results after the change" results_shown
on_screen "Customer Data failed" || fail "the changed customer byte was not found"
type_text " "
wait_for "the editor after the second compare" editor_back

keys F3
wait_for "the confirmation" on_screen "Program mobile telephone!"
type_text y
wait_for "the writing box" on_screen "to the mobile telephone."
wait_for "the editor after programming" editor_back
if on_screen " ERROR "; then fail "programming failed"; fi

keys F4
wait_for "the compare's results after programming" results_shown
on_screen "Customer Data match" || fail "the telephone does not hold the programmed data"
on_screen "Country Data match" || fail "the country data do not match after programming"
type_text " "
wait_for "the editor at the end" editor_back

fi

if [[ $PART != data ]]; then
# The short numbers: saved into the working folder, edited there as a
# technician would (LF line ends, free spacing), written back, saved again.
keys M-r
wait_for "the prompt for the short-number file" on_screen "Name for short number save"
keys Enter
wait_for "the reading box for the short numbers" on_screen "Reading Short Numbers"
wait_for "the editor after saving the short numbers" editor_back
[[ $(wc -l <"$WORK/SHORTNO1.TXT") == 199 ]] || fail "SHORTNO1.TXT has not 199 lines"
sed -i 's/\r$//; s/^007 .*/7 tty test 4711/' "$WORK/SHORTNO1.TXT"
keys M-f
wait_for "the prompt for the file to write" on_screen "Name for load"
keys Enter
wait_for "the short-number box" on_screen "Writing short numbers"
wait_for "the editor after writing the short numbers" editor_back
if on_screen " ERROR "; then fail "writing the short numbers failed"; fi
keys M-r
wait_for "the prompt for the second save" on_screen "Name for short number save"
keys C-x
type_text AGAIN.TXT
keys Enter
wait_for "the editor after the second save" editor_back
grep -q "^007 TTY TEST   *4711"$'\r'"\$" "$WORK/AGAIN.TXT" ||
    fail "the telephone does not hold the edited short number: $(grep '^007' "$WORK/AGAIN.TXT")"
fi

keys M-x
check_after_exit 0
