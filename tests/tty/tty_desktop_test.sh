#!/usr/bin/env bash
# The real binary in a real terminal (tmux), as a user runs it: the desktop
# and the port choice appear, the exit entry's shortcut ends the program,
# and the terminal is usable afterwards; the same after SIGTERM and SIGHUP;
# a terminal one row short gets a notice instead of half a screen, and the
# screen once it is large enough; without its definition files the program
# says which one is missing and ends with status 1.
#
# Usage: tty_desktop_test.sh BINARY
set -u

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 BINARY (an executable etacs-service)" >&2
    exit 2
fi
BINARY=$(realpath "$1")
TEST_NAME=tty_desktop_test
# shellcheck source=tty_lib.sh
source "$(dirname "$0")/tty_lib.sh"
DESKTOP_ROW=$(printf "${SHADE}%.0s" $(seq 80))

# The 80x25 screen at the top left: the port choice over the desktop, whose
# rows below the box no window covers, and the status line on the last
# row, where no port is open yet and no file loaded; any rows below it
# blank.
desktop_shown() {
    local -a rows
    mapfile -t rows < <(screen_text)
    local height
    height=$(tmx display -p -t "$CURRENT" '#{pane_height}')
    ((${#rows[@]} == height)) || return 1
    [[ ${rows[23]} == "$DESKTOP_ROW" ]] || return 1
    [[ ${rows[24]} == " no port "$'\u2502'" no file"* ]] || return 1
    [[ ${rows[7]} == *"SELECT COM PORT"* ]] || return 1
    local i
    for ((i = 25; i < height; ++i)); do [[ -z ${rows[i]} ]] || return 1; done
}

# The desktop's attribute 0x17 is grey on DOS blue, which is ANSI colour 4;
# the status line is the menu bar's black on grey.
check_desktop_colours() {
    local desktop status
    desktop=$(tmx capture-pane -p -e -t "$CURRENT" | sed -n 2p)
    [[ $desktop =~ $'\e['([0-9]+\;)*44(\;[0-9]+)*m ]] ||
        fail "desktop background is not blue (SGR 44): $(printf %q "${desktop:0:40}")"
    status=$(tmx capture-pane -p -e -t "$CURRENT" | sed -n 25p)
    [[ $status =~ $'\e['([0-9]+\;)*47(\;[0-9]+)*m ]] ||
        fail "status line background is not grey (SGR 47): $(printf %q "${status:0:40}")"
}

# No port at start (ETACS_COM1=none), then the editor's first page; the exit
# entry's shortcut (Alt+X) ends the run.
leave_through_the_exit_entry() {
    tmx send-keys -t "$CURRENT" -l 1
    wait_for "the port error" on_screen "Unable to open Comport."
    tmx send-keys -t "$CURRENT" -l x
    wait_for "the editor's first page" on_screen "CUSTOMER DATA"
    tmx send-keys -t "$CURRENT" M-x
}

run_key() {
    start key 80 25
    wait_for "the desktop" desktop_shown
    check_desktop_colours
    check_mouse_reporting_on
    leave_through_the_exit_entry
    check_after_exit 0
}

# tmux repeats only single-byte characters after CSI b, whatever TERM the
# pane was given: a terminal description that offers the repeat must not
# leave the desktop's shade with gaps there.
run_repeat_in_a_multiplexer() {
    local program=$BINARY
    BINARY=env
    start repeat 80 25 TERM=xterm-256color "$program"
    BINARY=$program
    wait_for "the whole desktop under TERM=xterm-256color in tmux" desktop_shown
    leave_through_the_exit_entry
    check_after_exit 0
}

# A terminal that cannot place the cursor, or none named, is refused with
# the TERM it tried.
run_unusable_terminals() {
    local term out code
    for term in dumb nosuchterminal ""; do
        out=$(cd "$WORK" && env -i PATH="$PATH" TERM="$term" ETACS_COM1=none ETACS_COM2=none \
            script -qec "$BINARY" /dev/null 2>&1 </dev/null)
        code=$?
        ((code == 1)) || fail "TERM='$term': ended with $code, expected 1"
        if [[ -n $term ]]; then
            [[ $out == *"cannot use the terminal TERM=$term"* ]] || fail "TERM=$term: $out"
        else
            [[ $out == *"TERM is not set"* ]] || fail "no TERM: $out"
        fi
    done
    echo "ok: unusable terminals"
}

# In a locale that is not UTF-8 the screen is the terminal's line drawing
# and plain ASCII: no byte the terminal would take for another character.
run_c_locale() {
    CURRENT=clocale
    tmx set -g status off \; set -g escape-time 0 \; \
        new-session -d -s "$CURRENT" -x 80 -y 25 -c "$WORK" \
        env LC_ALL=C LANG=C "$BINARY" /c1 || fail "tmux could not start a session"
    : >"$WORK/clocale.out"
    tmx pipe-pane -O -t "$CURRENT" "cat >> '$WORK/clocale.out'"
    wait_for "the port error in the C locale" on_screen "Unable to open Comport."
    tmx send-keys -t "$CURRENT" -l x
    wait_for "the editor in the C locale" on_screen "CUSTOMER DATA"
    if LC_ALL=C grep -q $'[\x80-\xff]' "$WORK/clocale.out"; then
        fail "bytes above 0x7F went to a terminal in the C locale"
    fi
    # The frames in the terminal's own line-drawing set (SO, or ESC ( 0).
    LC_ALL=C grep -qa $'\x0e\\|\x1b(0' "$WORK/clocale.out" ||
        fail "the frames were not drawn with the terminal's line drawing"
    tmx send-keys -t "$CURRENT" M-x
    echo "ok: C locale"
}

run_missing_definitions() {
    cp "$BINARY" "$WORK/alone"
    local out
    out=$(cd "$WORK" && env -i PATH="$PATH" TERM=xterm-256color ETACS_COM1=none ETACS_COM2=none \
        script -qec "./alone" /dev/null 2>&1 </dev/null)
    local code=$?
    ((code == 1)) || fail "ended with $code without its definition files, expected 1"
    [[ $out == *"cannot load TYPEQ7R2.MNU"* ]] || fail "no message naming the menu file: $out"
    echo "ok: missing definitions"
}

# A menu file the program cannot work with, beside the binary, ends the run
# with status 1 and the reason before the desktop is drawn: an empty one
# with the rule it breaks, a FIFO (which an open would wait on for a
# writer) at once. The limit is for a run that hangs, not a wait.
run_unusable_definitions() {
    local kind dir out code
    for kind in empty fifo; do
        dir="$WORK/$kind"
        mkdir -p "$dir" || fail "cannot make $dir"
        cp "$BINARY" "$dir/alone" || fail "cannot copy the program to $dir"
        if [[ $kind == fifo ]]; then mkfifo "$dir/TYPEQ7R2.MNU"; else : >"$dir/TYPEQ7R2.MNU"; fi
        out=$(cd "$WORK" && timeout "$TIME_LIMIT_S" env -i PATH="$PATH" TERM=xterm-256color \
            LC_ALL=C.UTF-8 ETACS_COM1=none ETACS_COM2=none \
            script -qec "stty rows 25 cols 80; $dir/alone" /dev/null 2>&1 </dev/null)
        code=$?
        ((code != 124)) || fail "$kind TYPEQ7R2.MNU: still running after ${TIME_LIMIT_S}s"
        ((code == 1)) || fail "$kind TYPEQ7R2.MNU: ended with $code, expected 1: $out"
        local expected="cannot load $dir/TYPEQ7R2.MNU: there is no menu; the program needs"
        [[ $kind == fifo ]] && expected="cannot load $dir/TYPEQ7R2.MNU: is not a regular file"
        [[ $out == *"$expected"* ]] || fail "$kind TYPEQ7R2.MNU: no \"$expected\" in: $out"
        [[ $out != *"$SHADE"* ]] || fail "$kind TYPEQ7R2.MNU: the desktop was drawn"
    done
    echo "ok: unusable definitions"
}

# The working folder comes first, and it decides: a menu file there that
# cannot be used ends the run with the file and the reason, and the copy
# beside the program is not taken instead.
run_definitions_in_the_working_folder() {
    local kind dir out code expected
    for kind in dangling loop folder unreadable; do
        # Root reads a file whatever its mode.
        [[ $kind == unreadable && $EUID == 0 ]] && continue
        dir="$WORK/job-$kind"
        mkdir -p "$dir" || fail "cannot make $dir"
        case $kind in
        dangling)
            ln -s nowhere.mnu "$dir/TYPEQ7R2.MNU"
            expected="cannot load TYPEQ7R2.MNU: a symbolic link to nowhere.mnu, which does not exist" ;;
        loop)
            ln -s TYPEQ7R2.MNU "$dir/TYPEQ7R2.MNU"
            expected="cannot load TYPEQ7R2.MNU: a symbolic link in a loop" ;;
        folder)
            mkdir "$dir/TYPEQ7R2.MNU"
            expected="cannot load TYPEQ7R2.MNU: is a folder" ;;
        unreadable)
            cp "$(dirname "$BINARY")/TYPEQ7R2.MNU" "$dir/" && chmod 000 "$dir/TYPEQ7R2.MNU"
            expected="cannot load TYPEQ7R2.MNU: access denied" ;;
        esac
        out=$(cd "$dir" && timeout "$TIME_LIMIT_S" env -i PATH="$PATH" TERM=xterm-256color \
            LC_ALL=C.UTF-8 ETACS_COM1=none ETACS_COM2=none \
            script -qec "stty rows 25 cols 80; $BINARY" /dev/null 2>&1 </dev/null)
        code=$?
        ((code == 1)) || fail "$kind TYPEQ7R2.MNU in the working folder: ended with $code, expected 1: $out"
        [[ $out == *"$expected"* ]] || fail "$kind TYPEQ7R2.MNU: no \"$expected\" in: $out"
        [[ $out != *"$SHADE"* ]] || fail "$kind TYPEQ7R2.MNU: the desktop was drawn"
    done
    echo "ok: definitions in the working folder"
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
    if on_screen "no port"; then fail "the status line drawn over the size notice"; fi
    # On a narrow terminal the notice breaks between words.
    tmx resize-window -t "$CURRENT" -x 24 -y 10 || fail "tmux could not resize the window"
    wait_for "the notice for 24x10" on_screen "24x10."
    local word
    for word in etacs-service needs terminal characters\; "80x25"; do
        screen_text | grep -qE -- "(^| )$word( |\$)" || fail "'$word' is broken across lines"
    done
    # Keys behind the notice would act unseen: they are dropped. Were this
    # one taken, the port box would open COM1 and show its error.
    tmx send-keys -t "$CURRENT" -l 1
    tmx resize-window -t "$CURRENT" -x 100 -y 30 || fail "tmux could not resize the window"
    wait_for "the port box after growing" on_screen "SELECT COM PORT"
    if on_screen "Unable to open Comport."; then fail "a key typed behind the notice was taken"; fi
    wait_for "the desktop after growing to 100x30" desktop_shown
    leave_through_the_exit_entry
    check_after_exit 0
}

run_key
run_repeat_in_a_multiplexer
run_signal TERM 143
run_signal HUP 129
# A crash: the terminal is given back from the signal handler.
run_signal SEGV 139
run_small
run_unusable_terminals
run_c_locale
run_missing_definitions
run_unusable_definitions
run_definitions_in_the_working_folder
echo "tty_desktop_test: all passed"
