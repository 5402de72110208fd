# Helpers shared by the terminal tests: a tmux server of the test's own, a
# session that runs the program and records how it ended, waiting for the
# screen, and the checks of the terminal once the program is gone.
#
# The sourcing script sets TEST_NAME and BINARY (an absolute path) first,
# and TTY_COM1 (TTY_COM2) when COM1 (COM2) should be anything but "none".
# Every session of the server gets the server's environment, so the ports
# are chosen here, once. The sessions start in a folder of their own that
# holds the configuration the build ships (TTY_CONFIG), as a technician's
# job folder does.
# shellcheck shell=bash

WORK=$(mktemp -d)
if [[ -n ${TTY_CONFIG:-} ]]; then
    cp "$TTY_CONFIG" "$WORK/TYPEQ7R2.CNF" || { echo "$TEST_NAME: no $TTY_CONFIG" >&2; exit 1; }
fi
SOCKET="etacs-$TEST_NAME-$$"
# A limit for a state that never comes, not a wait: generous, so that a
# loaded machine (two cores building the sanitizer suite) does not fail.
TIME_LIMIT_S=60
SHADE=$'\u2593'
CURRENT=""

export LC_ALL=C.UTF-8  # ${#row} counts characters, not bytes

tmx() {
    env -i PATH="$PATH" HOME="$WORK" TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        ETACS_COM1="${TTY_COM1:-none}" ETACS_COM2="${TTY_COM2:-none}" tmux -u -L "$SOCKET" -f /dev/null "$@"
}

# etacs-phonesim on a pty, for the tests that set PHONESIM: start_phonesim
# NAME starts a fresh one, whose pty is then SLAVE; stop_phonesim ends it,
# also a stopped one.
SIM_PID=""
start_phonesim() {
    local out="$WORK/$1.phonesim"
    "$PHONESIM" >"$out" 2>"$out.err" &
    SIM_PID=$!
    wait_for "etacs-phonesim's pty" test -s "$out"
    SLAVE=$(head -n 1 "$out")
    [[ -c $SLAVE ]] || fail "etacs-phonesim printed '$SLAVE', not a terminal"
}
stop_phonesim() {
    [[ -n $SIM_PID ]] || return 0
    kill -CONT "$SIM_PID" 2>/dev/null
    kill "$SIM_PID" 2>/dev/null
    wait "$SIM_PID" 2>/dev/null
    SIM_PID=""
}

cleanup() {
    stop_phonesim
    tmx kill-server >/dev/null 2>&1
    # tmux leaves its socket behind when its server is killed.
    rm -f "/tmp/tmux-$(id -u)/$SOCKET"
    rm -rf "$WORK"
}
trap cleanup EXIT

# tmux keeps a glyph of a terminal's line-drawing set as the byte that
# names it: capture-pane -p shows the byte ('q' for a line), -e the set's
# switch (SO, SI) around it too. This shows the glyphs themselves.
line_drawing_as_glyphs() {
    perl -CSD -Mutf8 -pe 's/\x0e([^\x0f]*)\x0f?/glyphs($1)/ge;
        sub glyphs { $_[0] =~ s{(\e\[[0-9;:]*m)|([^\e]+)}
            {$1 // ($2 =~ tr|`afgjklmnqtuvwxyz{}~|◆▒°±┘┐┌└┼─├┤┴┬│≤≥π£·|r)}ger }'
}
screen_text() {
    tmx capture-pane -p -e -t "$CURRENT" | line_drawing_as_glyphs | perl -pe 's/\e\[[0-9;:]*m//g'
}
# The screen with its colours as SGR sequences.
screen_colours() { tmx capture-pane -p -e -t "$CURRENT" | line_drawing_as_glyphs; }
pane_format() { tmx display -p -t "$CURRENT" "$1"; }

fail() {
    echo "$TEST_NAME: FAIL ($CURRENT): $*" >&2
    if [[ -n $CURRENT ]]; then
        echo "--- pane tty: $(stty -a -F "$(pane_format '#{pane_tty}')" 2>&1 | tr '\n' ' ')" >&2
        ps -o pid,ppid,stat,cmd -t "$(pane_format '#{pane_tty}')" >&2 2>/dev/null
        echo "--- pane $(pane_format '#{pane_width}x#{pane_height}' 2>/dev/null) ---" >&2
        screen_text >&2 2>/dev/null
        echo "---" >&2
    fi
    exit 1
}

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds or time runs out.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + TIME_LIMIT_S))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.05
    done
}

# start NAME WIDTH HEIGHT [SWITCH...]: runs the program in a new session of
# WIDTH x HEIGHT. Everything the terminal receives from the program's first
# byte on is kept in $WORK/NAME.all. When the program ends, the pane's shell
# records its exit code and the terminal modes, then reads one line, so that
# typing shows whether echo and line editing are back. The modes are kept
# from just before the program too ($WORK/NAME.modes-before, -after).
start() {
    CURRENT=$1
    local width=$2 height=$3
    shift 3
    # shellcheck disable=SC2016 # the pane's shell expands it
    local script='program=$1; out=$2; shift 2;
        until [ -e "$out.go" ]; do sleep 0.02; done;
        stty -g > "$out.modes-before" 2>&1;
        "$program" "$@"; echo "EXIT=$?" > "$out.exit";
        stty -g > "$out.modes-after" 2>&1;
        stty -a > "$out.stty" 2>&1;
        echo READY-FOR-TYPING; read -r line; echo "GOT:$line"; exec sleep 600'
    tmx set -g status off \; set -g escape-time 0 \; \
        new-session -d -s "$CURRENT" -x "$width" -y "$height" -c "$WORK" \
        sh -c "$script" sh "$BINARY" "$WORK/$CURRENT" "$@" ||
        fail "tmux could not start a session"
    : >"$WORK/$CURRENT.all"
    tmx pipe-pane -O -t "$CURRENT" "cat >> '$WORK/$CURRENT.all'" || fail "tmux could not pipe the pane"
    : >"$WORK/$CURRENT.go"
}

# wrapper NAME COMMAND: BINARY becomes a script that runs COMMAND, a shell
# command that runs the program with the script's arguments ("$@") in a
# changed environment, limits or redirections. The caller sets BINARY back
# after start.
wrapper() {
    local file="$WORK/$1.sh"
    printf '#!/bin/sh\n%s\n' "$2" >"$file"
    chmod +x "$file"
    BINARY=$file
}

# Bytes the terminal has received since start.
output_size() { stat -c %s "$WORK/$CURRENT.all"; }
# output_since OFFSET: what the terminal has received after OFFSET bytes.
output_since() { tail -c "+$(($1 + 1))" "$WORK/$CURRENT.all"; }

keys() { tmx send-keys -t "$CURRENT" "$@"; }
type_text() { tmx send-keys -t "$CURRENT" -l "$1"; }

# click COL ROW: a left-button press and release on a cell, 1-based, as an
# SGR-reporting terminal sends them.
click() {
    type_text $'\e[<0;'"$1;$2M"
    type_text $'\e[<0;'"$1;$2m"
}

# cell_of TEXT: CELL_COL and CELL_ROW (1-based) of the first character of
# TEXT's first place on the screen. (Globals, not output: a failure inside
# a command substitution would not end the test.)
cell_of() {
    local -a rows
    mapfile -t rows < <(screen_text)
    local i
    for ((i = 0; i < ${#rows[@]}; ++i)); do
        if [[ ${rows[i]} == *"$1"* ]]; then
            local before=${rows[i]%%"$1"*}
            CELL_COL=$((${#before} + 1))
            CELL_ROW=$((i + 1))
            return 0
        fi
    done
    fail "'$1' is not on the screen"
}

exited() { [[ -s "$WORK/$CURRENT.exit" ]]; }
on_screen() { screen_text | grep -qF -- "$1"; }
off_screen() { ! on_screen "$1"; }
line_on_screen() { screen_text | grep -qxF -- "$1"; }
line_on_screen_part() { screen_text | grep -qF -- "$1"; }

program_pid() {
    local shell_pid
    shell_pid=$(pane_format '#{pane_pid}')
    ps -o pid= --ppid "$shell_pid" | tr -d ' ' | head -n 1
}

# The program asks the terminal for button and motion reports in the SGR
# form; without them every click is lost.
check_mouse_reporting_on() {
    [[ $(pane_format '#{mouse_any_flag}#{mouse_sgr_flag}') == 11 ]] ||
        fail "mouse reporting not on while running (any, sgr: $(pane_format '#{mouse_any_flag} #{mouse_sgr_flag}'))"
}

# Every terminal mode the program set is back in its usual state: the last
# setting of each DEC private mode in the output is the reset, but for the
# visible cursor (25) and automatic margins (7), which are set, and the
# keypad's last word (Esc = or Esc >) is its normal form. tmux keeps no flag
# for some of them (Alt as an Esc prefix, 1036), so the output is read.
check_modes_given_back() {
    wait_for "the shell's line in the recorded output" grep -qF READY-FOR-TYPING "$WORK/$CURRENT.all"
    local left
    left=$(grep -aoE $'\e\\[\\?[0-9;]+[hl]|\e[=>]' "$WORK/$CURRENT.all" | awk '
        /^\033=$/ { keypad = "application"; next }
        /^\033>$/ { keypad = "normal"; next }
        {
            final = substr($0, length($0), 1)
            n = split(substr($0, 4, length($0) - 4), modes, ";")
            for (i = 1; i <= n; ++i) state[modes[i]] = final
        }
        END {
            for (m in state)
                if (state[m] == "h" && m != 25 && m != 7) printf "?%s ", m
            if (keypad == "application") printf "keypad "
        }')
    [[ -z $left ]] || fail "terminal modes left set: $left"
}

# After the program: exit code, terminal modes, the normal screen with a
# visible cursor and no mouse reporting left on, and a line typed at the
# shell echoed and read.
check_after_exit() {
    local expected_exit=$1
    wait_for "the program to end" exited
    local got
    got=$(cat "$WORK/$CURRENT.exit")
    [[ $got == "EXIT=$expected_exit" ]] || fail "program ended with $got, expected EXIT=$expected_exit"
    wait_for "the shell after the program" on_screen READY-FOR-TYPING
    local mode
    for mode in echo icanon isig icrnl; do
        tr ' ' '\n' <"$WORK/$CURRENT.stty" | grep -qx -- "$mode" ||
            fail "terminal mode '$mode' not restored: $(tr '\n' ' ' <"$WORK/$CURRENT.stty")"
    done
    # Every mode and the speed, as the program found them.
    cmp -s "$WORK/$CURRENT.modes-before" "$WORK/$CURRENT.modes-after" ||
        fail "terminal modes changed: $(cat "$WORK/$CURRENT.modes-before") before," \
            "$(cat "$WORK/$CURRENT.modes-after") after"
    [[ $(pane_format '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
    [[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
    # A mouse mode left on makes every click in the shell print garbage.
    [[ $(pane_format '#{mouse_any_flag}#{mouse_sgr_flag}') == 00 ]] ||
        fail "mouse reporting left on (any, sgr: $(pane_format '#{mouse_any_flag} #{mouse_sgr_flag}'))"
    if on_screen "$SHADE"; then fail "the program's screen is still showing"; fi
    check_modes_given_back
    type_text "typed-after-exit"
    keys Enter
    wait_for "the typed line to be read" line_on_screen "GOT:typed-after-exit"
    line_on_screen "typed-after-exit" || fail "typed text was not echoed"
    echo "ok: $CURRENT"
}
