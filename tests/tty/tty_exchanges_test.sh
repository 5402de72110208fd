#!/usr/bin/env bash
# Reading, comparing and programming a telephone, showing its ESN, and
# saving and writing its short numbers, in a real terminal (tmux), in real
# time, over a pty to etacs-phonesim: what a technician does with a
# telephone on the cable, with the program's own terminal, serial line and
# timing. Each operation runs at least twice, and after each the speed of
# the line is seen, at the telephone's end, back at 600 baud 45 ticks after
# the command that leaves test mode.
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

"$PHONESIM" --log "$WORK/link.log" >"$WORK/phonesim.out" 2>"$WORK/phonesim.err" &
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
# What differs, once the box has closed: the field with both values.
wait_for "the differences window" on_screen "DIFFERENCES"
line_on_screen_part "Customer data  Country 1 on (B)  Y          N" ||
    fail "the differences window does not list the changed field"
keys Escape
wait_for "the editor after the second compare" editor_back

for round in 1 2; do
keys F3
wait_for "the confirmation ($round)" on_screen "Program mobile telephone!"
type_text y
wait_for "the writing box ($round)" on_screen "to the mobile telephone."
wait_for "the editor after programming ($round)" editor_back
if on_screen " ERROR "; then fail "programming failed ($round)"; fi
done

keys F4
wait_for "the compare's results after programming" results_shown
on_screen "Customer Data match" || fail "the telephone does not hold the programmed data"
on_screen "Country Data match" || fail "the country data do not match after programming"
type_text " "
wait_for "the editor at the end" editor_back

for round in 1 2; do
keys M-n
wait_for "the ESN ($round)" on_screen "The ESN in the telephone is"
on_screen "Hex. : 8A123BC4" || fail "the ESN shown is not the telephone's"
type_text " "
wait_for "the editor after the ESN ($round)" editor_back
done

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

# Every exchange left test mode with E0 63; where it had raised the speed,
# the slave was back at 600 baud 45 ticks (2.47 s) later, as the telephone
# sees it. The window is wide: on a loaded machine etacs-phonesim may read
# the command, or look at the speed, late, and a program stuck at the fast
# speed stays there for good. link_exchange_bench measures the moment.
# Status 0 all rested on time, 1 one did not, 3 the last pause has not run
# out yet.
rest_report() {
    awk '
        $2 == "speed" { if (pending) { gap = $1 - left;
                            if ($3 != 600 || gap < 1500 || gap > 4000) {
                                printf "after the leave command at %.3f s the speed went to %s after %.0f ms\n", left / 1000, $3, gap; bad = 1 }
                            pending = 0 }
                        speed = $3; next }
        $2 == "pc>" { if ($3 == "63" && last == "E0") { ++left_count; left = $1; if (speed != 600) { pending = 1; ++raised } }
                      last = $3 }
        END { printf "%d exchanges left test mode, %d of them at a raised speed\n", left_count, raised
              exit bad ? 1 : pending ? 3 : 0 }' "$WORK/link.log"
}
last_pause_over() { rest_report >/dev/null; [[ $? != 3 ]]; }
wait_for "the last closing pause" last_pause_over
report=$(rest_report) || fail "the line did not rest on time: $report"
echo "$report"

keys M-x
check_after_exit 0
