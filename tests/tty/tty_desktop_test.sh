#!/usr/bin/env bash
# The real binary in a real terminal (tmux), as a user runs it: the desktop
# appears, a key ends the program, and the terminal is usable afterwards;
# the same after SIGTERM and SIGHUP; a terminal one row short gets a notice
# instead of half a screen, and the screen once it is large enough.
#
# Usage: tty_desktop_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
WORK=$(mktemp -d)
SOCKET="etacs-tty-$$"
TIME_LIMIT_S=10
SHADE=$'\u2593'
DESKTOP_ROW=$(printf "${SHADE}%.0s" $(seq 80))
CURRENT=""

export LC_ALL=C.UTF-8  # ${#row} counts characters, not bytes

tmx() {
    env -i PATH="$PATH" HOME="$WORK" TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        ETACS_COM1=none ETACS_COM2=none tmux -u -L "$SOCKET" -f /dev/null "$@"
}

cleanup() {
    tmx kill-server >/dev/null 2>&1
    # tmux leaves its socket behind when its server is killed.
    rm -f "/tmp/tmux-$(id -u)/$SOCKET"
    rm -rf "$WORK"
}
trap cleanup EXIT

screen_text() { tmx capture-pane -p -t "$CURRENT"; }

fail() {
    echo "tty_desktop_test: FAIL ($CURRENT): $*" >&2
    if [[ -n $CURRENT ]]; then
        echo "--- pane $(tmx display -p -t "$CURRENT" '#{pane_width}x#{pane_height}' 2>/dev/null) ---" >&2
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

# Starts the program in a new session of WIDTH x HEIGHT. When it ends, the
# pane's shell records its exit code and the terminal modes, then reads one
# line, so that typing shows whether echo and line editing are back.
start() {
    CURRENT=$1
    local script='"$1"; echo "EXIT=$?" > "$2.exit"; stty -a > "$2.stty" 2>&1;
        echo READY-FOR-TYPING; read -r line; echo "GOT:$line"; exec sleep 600'
    tmx set -g status off \; set -g escape-time 0 \; \
        new-session -d -s "$CURRENT" -x "$2" -y "$3" -c "$WORK" \
        sh -c "$script" sh "$BINARY" "$WORK/$CURRENT" ||
        fail "tmux could not start a session"
}

# The 80x25 desktop at the top left, every row full of the dark shade; any
# rows below it blank.
desktop_shown() {
    local -a rows
    mapfile -t rows < <(screen_text)
    local height
    height=$(tmx display -p -t "$CURRENT" '#{pane_height}')
    ((${#rows[@]} == height)) || return 1
    local i
    for ((i = 0; i < 25; ++i)); do [[ ${rows[i]} == "$DESKTOP_ROW" ]] || return 1; done
    for ((i = 25; i < height; ++i)); do [[ -z ${rows[i]} ]] || return 1; done
}

# The desktop's attribute 0x17 is grey on DOS blue, which is ANSI colour 4.
check_desktop_colours() {
    local first
    first=$(tmx capture-pane -p -e -t "$CURRENT" | head -n 1)
    [[ $first =~ $'\e['([0-9]+\;)*44(\;[0-9]+)*m ]] ||
        fail "desktop background is not blue (SGR 44): $(printf %q "${first:0:40}")"
}

exited() { [[ -s "$WORK/$CURRENT.exit" ]]; }
on_screen() { screen_text | grep -qF -- "$1"; }
line_on_screen() { screen_text | grep -qxF -- "$1"; }

program_pid() {
    local shell_pid
    shell_pid=$(tmx display -p -t "$CURRENT" '#{pane_pid}')
    ps -o pid= --ppid "$shell_pid" | tr -d ' ' | head -n 1
}

# After the program: exit code, terminal modes, the normal screen with a
# visible cursor, and a line typed at the shell echoed and read.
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
    [[ $(tmx display -p -t "$CURRENT" '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
    [[ $(tmx display -p -t "$CURRENT" '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
    if on_screen "$SHADE"; then fail "the program's screen is still showing"; fi
    tmx send-keys -t "$CURRENT" -l "typed-after-exit"
    tmx send-keys -t "$CURRENT" Enter
    wait_for "the typed line to be read" line_on_screen "GOT:typed-after-exit"
    line_on_screen "typed-after-exit" || fail "typed text was not echoed"
    echo "ok: $CURRENT"
}

run_key() {
    start key 80 25
    wait_for "the desktop" desktop_shown
    check_desktop_colours
    tmx send-keys -t "$CURRENT" -l x
    check_after_exit 0
}

run_signal() {
    local sig=$1 code=$2
    start "sig$sig" 80 25
    wait_for "the desktop" desktop_shown
    local pid
    pid=$(program_pid)
    [[ -n $pid ]] || fail "cannot find the program's process"
    kill "-$sig" "$pid" || fail "cannot send SIG$sig to $pid"
    check_after_exit "$code"
}

run_small() {
    start small 80 24
    wait_for "the size notice" on_screen "80x25"
    on_screen "80x24" || fail "the notice does not give the terminal's size 80x24"
    if on_screen "$SHADE"; then fail "desktop drawn on a terminal that is too small"; fi
    tmx resize-window -t "$CURRENT" -x 100 -y 30 || fail "tmux could not resize the window"
    wait_for "the desktop after growing to 100x30" desktop_shown
    tmx send-keys -t "$CURRENT" -l x
    check_after_exit 0
}

run_key
run_signal TERM 143
run_signal HUP 129
run_small
echo "tty_desktop_test: all passed"
