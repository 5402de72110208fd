#!/usr/bin/env bash
# Checks the manual pages: each formats without a single groff warning, has
# the sections every page here has, and names every option and switch its
# program's --help prints (so a page cannot fall behind its program). And
# each program's --version, which the pages describe, is GNU's: the name
# and VERSION, the copyright line of LICENSE, the licence.
#
# Usage: check_pages.sh MANDIR VERSION LICENSE ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM
set -uo pipefail

if [ $# -ne 6 ]; then
    echo "usage: $0 MANDIR VERSION LICENSE ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM" >&2
    exit 2
fi
mandir=$1
version=$2
license=$3
declare -A program=([etacs-service]=$4 [etacs-defs]=$5 [etacs-phonesim]=$6)

if ! command -v groff >/dev/null; then
    echo "groff is missing (install groff-base)" >&2
    exit 1
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

sections=(NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO")

# shellcheck source=help_options.sh
source "$(dirname "$0")/help_options.sh"

# The page's text as the reader sees its words: comments dropped, font and
# spacing escapes removed, \- as -.
page_words() {
    grep -vE "^[.'][[:space:]]*\\\\\"" "$1" |
        sed -E 's/\\f(\[[^]]*\]|\(..|.)//g; s/\\-/-/g; s/\\[&%:~ ]/ /g; s/\\\(dq/"/g'
}

# check_version NAME BINARY: its --version, line by line, on standard output
# alone.
check_version() {
    local name=$1 bin=$2 out lines
    if ! out=$("$bin" --version 2>/dev/null); then
        fail "$bin --version: exit status not 0"
        return
    fi
    mapfile -t lines <<<"$out"
    local expected=("$name $version" "Copyright (C) $copyright")
    local i
    for i in 0 1; do
        [ "${lines[$i]-}" = "${expected[$i]}" ] ||
            fail "$name --version line $((i + 1)) is '${lines[$i]-}', expected '${expected[$i]}'"
    done
    [[ ${lines[2]-} == "License MIT: <https://opensource.org/licenses/MIT>"* ]] ||
        fail "$name --version line 3 is '${lines[2]-}', not the licence"
}

copyright=$(sed -n 's/^Copyright (c) \([0-9].*\)$/\1/p' "$license" | head -n 1)
[ -n "$copyright" ] || fail "$license has no line 'Copyright (c) YEAR HOLDER'"

for name in etacs-service etacs-defs etacs-phonesim; do
    check_version "$name" "${program[$name]}"
    page="$mandir/$name.1"
    if [ ! -r "$page" ]; then
        fail "$page: missing"
        continue
    fi

    # Every warning groff knows of, also those only formatting shows, at
    # the width man uses on an 80-column terminal and at groff's default.
    for width in 80n 65n; do
        warnings=$(groff -ww -man -Tutf8 -rLL="$width" -z "$page" 2>&1)
        [ -z "$warnings" ] || fail "$page (line length $width): groff warns:"$'\n'"$warnings"
    done

    for s in "${sections[@]}"; do
        grep -qE "^\.SH \"?$s\"?\$" "$page" || fail "$page: no section $s"
    done
    grep -qE "^\.TH " "$page" || fail "$page: no .TH line"

    bin=${program[$name]}
    if ! help=$(env -u ETACS_COM1 -u ETACS_COM2 "$bin" --help 2>&1); then
        fail "$bin --help: exit status not 0"
        continue
    fi
    options=$(help_options "$help" | sort -u)
    if [ -z "$options" ]; then
        fail "$bin --help: no options found in its output"
        continue
    fi
    text=$(page_words "$page")
    while IFS= read -r opt; do
        # The option as a whole word, not part of a longer option or path;
        # its characters (letters, digits, - and /) match only themselves.
        # A here-string, not a pipe: grep -q stops at the first match, and
        # under pipefail the writer's broken pipe would count as a miss.
        grep -qE "(^|[^A-Za-z0-9_/-])$opt([^A-Za-z0-9_-]|\$)" <<<"$text" ||
            fail "$page: does not name $opt, which $name --help prints"
    done <<<"$options"
    echo "$page: looked for the $(wc -l <<<"$options") options its --help prints"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "all pages pass"
