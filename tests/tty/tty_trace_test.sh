#!/usr/bin/env bash
# The full-screen program's --trace in a real terminal (tmux), in real time,
# over a pty: a read against etacs-phonesim --log leaves two traces of the
# same bytes each way (but for those the telephone sent as the program let
# go), the program's the owner's alone and with its open, speeds and
# close; the same read against etacs-phonesim --replay of a kept trace is
# what the trace has, and the replay says so and ends with status 0; a trace
# that cannot be written is refused before the screen is taken.
#
# Usage: tty_trace_test.sh BINARY PHONESIM READ-TRACE
set -u

if [[ $# -ne 3 || ! -x $1 || ! -x $2 || ! -r $3 ]]; then
    echo "usage: $0 BINARY PHONESIM READ-TRACE (etacs-service, etacs-phonesim, a read's trace)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
PHONESIM=$(realpath "$2")
READ_TRACE=$(realpath "$3")
TEST_NAME=tty_trace_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"
# An exchange in real time takes several seconds.
TIME_LIMIT_S=120

editor_back() { on_screen "CUSTOMER DATA" && off_screen "WORKING"; }
# The bytes of a trace, both directions in one order.
bytes_of() { awk '$2 == "pc>" || $2 == "<ph" { print $2, $3 }' "$1"; }

# read_and_quit NAME SWITCH...: the program on the pty in SLAVE reads the
# telephone with F2 and ends.
read_and_quit() {
    local name=$1
    shift
    start "$name" 80 25 --com1="$SLAVE" "$@" /c1
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    keys F2
    wait_for "the reading box" on_screen "from the mobile telephone."
    wait_for "the editor after the read" editor_back
    if on_screen " ERROR "; then fail "the read failed"; fi
    keys M-x
    check_after_exit 0
}

# Recorded at both ends.
"$PHONESIM" --log "$WORK/phonesim.trace" >"$WORK/phonesim.out" 2>"$WORK/phonesim.err" &
SIM_PID=$!
has_slave() { [[ -s $WORK/phonesim.out ]]; }
wait_for "etacs-phonesim's pty" has_slave
SLAVE=$(head -n 1 "$WORK/phonesim.out")
read_and_quit record --trace "$WORK/program.trace"
stop_phonesim
trace=$WORK/program.trace
[[ $(stat -c %a "$trace") == 600 ]] || fail "the trace is mode $(stat -c %a "$trace"), not 600"
head -n 1 "$trace" | grep -qE '^# etacs trace 1, started [0-9T:-]+Z by etacs-service ' ||
    fail "the trace's first line is '$(head -n 1 "$trace")'"
grep -qE "^[0-9]+\.[0-9]{3} open $SLAVE\$" "$trace" || fail "the trace has no open of $SLAVE"
grep -qE '^[0-9]+\.[0-9]{3} speed 9600$' "$trace" || fail "the trace has no speed 9600"
grep -qE '^[0-9]+\.[0-9]{3} modem dtr=1 rts=1$' "$trace" || fail "the trace has no DTR and RTS raised"
tail -n 1 "$trace" | grep -qE '^[0-9]+\.[0-9]{3} close$' || fail "the trace does not end with the close"
[[ $(bytes_of "$trace" | wc -l) -gt 700 ]] || fail "the trace holds only $(bytes_of "$trace" | wc -l) bytes"
# The same bytes at both ends, each direction on its own (bytes that cross
# on the line are seen in another order at each end), but for what the
# telephone sent as the program let go, which it never took in.
for way in 'pc>' '<ph'; do
    bytes_of "$trace" | grep -F -- "$way" >"$WORK/program.bytes"
    bytes_of "$WORK/phonesim.trace" | grep -F -- "$way" >"$WORK/phonesim.bytes"
    taken=$(wc -l <"$WORK/program.bytes")
    [[ $way == '<ph' ]] || taken=$(wc -l <"$WORK/phonesim.bytes")
    cmp -s "$WORK/program.bytes" <(head -n "$taken" "$WORK/phonesim.bytes") ||
        fail "the two ends' traces differ ($way): $(diff "$WORK/program.bytes" "$WORK/phonesim.bytes" | head -n 4)"
done

# Replayed.
"$PHONESIM" --replay "$READ_TRACE" >"$WORK/replay.out" 2>"$WORK/replay.err" &
SIM_PID=$!
has_replay_slave() { [[ -s $WORK/replay.out ]]; }
wait_for "the replay's pty" has_replay_slave
SLAVE=$(head -n 1 "$WORK/replay.out")
read_and_quit replay
replay_ended() { ! kill -0 "$SIM_PID" 2>/dev/null; }
wait_for "the replay to end after the program" replay_ended
wait "$SIM_PID"
status=$?
SIM_PID=""
((status == 0)) || fail "the replay ended with $status: $(cat "$WORK/replay.err")"
grep -qF "etacs-phonesim: the program sent what $READ_TRACE has: " "$WORK/replay.err" ||
    fail "the replay did not say the program matched: $(cat "$WORK/replay.err")"

# Refused before the screen is taken: nothing of the program's screen
# appears, and the terminal is as it was.
start refused 80 25 --trace "$WORK/no-such-folder/x.trace" --com1=none /c1
check_after_exit 1
grep -qF "etacs-service: cannot write the trace $WORK/no-such-folder/x.trace: No such file or directory" \
    "$WORK/refused.all" || fail "the refused trace was not said"
if grep -qF "CUSTOMER DATA" "$WORK/refused.all"; then fail "the screen was taken"; fi

echo "tty_trace_test: all passed"
