#!/usr/bin/env bash
# An installation that is moved still works: the build is installed into a
# prefix, the prefix is moved elsewhere, and the moved programs find their
# files in the moved share/etacs-service, from a working folder that holds
# none. A copy of the program with no files in reach names every folder it
# looked in.
#
# Usage: relocated_install_test.sh BUILD_DIR CONFIGURED_DATA_DIR [CMAKE]
#   CONFIGURED_DATA_DIR is the data folder the build was configured for.
set -u

if [[ $# -lt 2 || ! -d $1 ]]; then
    echo "usage: $0 BUILD_DIR CONFIGURED_DATA_DIR [CMAKE]" >&2
    exit 2
fi
BUILD=$(realpath "$1")
CONFIGURED=$2
CMAKE=${3:-cmake}
TEST_NAME=relocated_install_test
# shellcheck source=install_lib.sh
source "$(dirname "$0")/install_lib.sh"
need tmux script "$CMAKE"

# The kernel names the program's folder with every link resolved.
WORK=$(realpath "$WORK")
PREFIX=$WORK/moved/to/another/prefix
DATA=$PREFIX/share/etacs-service

install_and_move() {
    "$CMAKE" --install "$BUILD" --prefix "$WORK/installed" >"$WORK/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$WORK/install.log")"
    mkdir -p "$(dirname "$PREFIX")"
    mv "$WORK/installed" "$PREFIX" || fail "cannot move the prefix"
    local f
    for f in bin/etacs-service bin/etacs-defs bin/etacs-phonesim \
        share/etacs-service/TYPEQ7R2.MNU share/etacs-service/TYPEQ7R2.EDT \
        share/etacs-service/TYPEQ7R2.CNF share/doc/etacs-service/README.md \
        share/doc/etacs-service/copyright; do
        [[ -f $PREFIX/$f ]] || fail "the installation has no $f"
    done
    echo "ok: installed and moved"
}

# etacs-defs needs the editor file for a data file's source; run in WORK,
# which has none, it must find it in the moved prefix.
check_defs_finds_editor_file() {
    local text
    text=$(cd "$WORK" && "$PREFIX/bin/etacs-defs" decompile "$DATA/TYPEQ7R2.CNF" 2>&1) ||
        fail "the moved etacs-defs cannot decompile the configuration: $text"
    [[ $text == *"$MARKED_LABEL"* ]] ||
        fail "the moved etacs-defs did not read the moved editor file: $(head -n 5 <<<"$text")"
    echo "ok: etacs-defs reads the moved editor file"
}

check_copy_alone() {
    if [[ -r $CONFIGURED/TYPEQ7R2.MNU ]]; then
        echo "ok: a copy alone not tried: $CONFIGURED holds an installation"
        return
    fi
    mkdir -p "$WORK/alone/bin"
    cp "$PREFIX/bin/etacs-service" "$WORK/alone/bin/" || fail "cannot copy the program"
    local out code
    out=$(run_alone "$WORK/alone/bin/etacs-service")
    code=$?
    ((code == 1)) || fail "a copy alone ended with $code, expected 1: $out"
    local expected="cannot load TYPEQ7R2.MNU: file not found (looked in ., $WORK/alone/bin,"
    expected+=" $WORK/alone/share/etacs-service, ${CONFIGURED%/})"
    [[ $out == *"$expected"* ]] || fail "a copy alone did not say '$expected': $out"
    echo "ok: a copy alone names the folders it looked in"
}

install_and_move
mark_definitions "$PREFIX/bin/etacs-defs" "$DATA"
check_defs_finds_editor_file
BINARY=$PREFIX/bin/etacs-service
run_marked relocated
check_copy_alone
echo "relocated_install_test: all passed"
