# Helpers shared by the install tests, on top of the terminal tests' own
# (tty_lib.sh: a tmux server of the test's own, WORK, waiting, the checks
# after the program). The sourcing script sets TEST_NAME first.
#
# To tell which copy of the definition files a program loaded, the tests
# mark the copy they mean: one menu title and one editor label are changed,
# through etacs-defs, so the program shows them only when it loaded that
# copy, and not one of another installation on the machine.
# shellcheck shell=bash

# shellcheck source=../tty/tty_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tty/tty_lib.sh"

MARKED_TITLE="Inf0"
MARKED_LABEL="Country 1 ON (A)"

# need TOOL...: skips the test (exit 77) when one of the tools is missing.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 ||
            { echo "$TEST_NAME: SKIP: $tool is not installed" >&2; exit 77; }
    done
}

# mark_definitions DEFS FOLDER: rewrites FOLDER's TYPEQ7R2.MNU and .EDT with
# the marked title and label, by the etacs-defs at DEFS.
mark_definitions() {
    local defs=$1 folder=$2
    "$defs" decompile "$folder/TYPEQ7R2.MNU" -o "$WORK/menu.toml" &&
        "$defs" decompile "$folder/TYPEQ7R2.EDT" -o "$WORK/editor.toml" ||
        fail "$defs cannot decompile the definition files in $folder"
    grep -qx 'title = "Info"' "$WORK/menu.toml" || fail "no menu titled Info in $folder"
    grep -qx '  label = "Country 1 on (A)"' "$WORK/editor.toml" ||
        fail "no field labelled 'Country 1 on (A)' in $folder"
    sed -i "s/^title = \"Info\"\$/title = \"$MARKED_TITLE\"/" "$WORK/menu.toml"
    sed -i "s/^  label = \"Country 1 on (A)\"\$/  label = \"$MARKED_LABEL\"/" "$WORK/editor.toml"
    "$defs" compile "$WORK/menu.toml" -o "$folder/TYPEQ7R2.MNU" &&
        "$defs" compile "$WORK/editor.toml" -o "$folder/TYPEQ7R2.EDT" ||
        fail "$defs cannot compile the marked definition files into $folder"
}

menu_bar_marked() { screen_text | head -n 1 | grep -qF -- "$MARKED_TITLE"; }

# run_marked NAME: runs BINARY on COM1 without a UART, in WORK, which holds
# no definition files and no configuration. The port error comes over the
# marked menu bar, the missing configuration's error next, then the
# editor's first page with the marked label; Alt+X ends the run.
run_marked() {
    start "$1" 80 25 /c1
    wait_for "the port error" on_screen "Unable to open Comport."
    menu_bar_marked || fail "the menu bar is not the one of the marked menu file"
    type_text x
    wait_for "the configuration's error" on_screen "Unable to open LOAD file."
    type_text x
    wait_for "the editor's first page" on_screen "$MARKED_LABEL"
    keys M-x
    check_after_exit 0
}

# run_alone COPY: COPY, an etacs-service with no definition files in reach,
# in a folder without them; its message after the terminal is back.
run_alone() {
    (cd "$WORK" && env -i PATH="$PATH" TERM=xterm-256color ETACS_COM1=none ETACS_COM2=none \
        script -qec "$(printf %q "$1")" /dev/null 2>&1 </dev/null)
}
