#!/usr/bin/env bash
# Checks the manual pages: each formats without a single groff warning, has
# the sections every page here has, and names every option and switch its
# program's --help prints (so a page cannot fall behind its program).
#
# Usage: check_pages.sh MANDIR ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM
set -uo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 MANDIR ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM" >&2
    exit 2
fi
mandir=$1
declare -A program=([etacs-service]=$2 [etacs-defs]=$3 [etacs-phonesim]=$4)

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

# The options and switches a help text names: words that begin with - or --
# standing after a blank, a comma, a bracket, a bar or a quote, and
# DOS-style switches (/T, /com1) standing alone between blanks or commas,
# which leaves paths such as /dev/ttyUSB0 out.
help_options() {
    printf '%s\n' "$1" |
        grep -oE "(^|[][ ,(|\"'])--?[A-Za-z][A-Za-z0-9-]*" | sed -E 's/^[^-]//'
    printf '%s\n' "$1" |
        grep -oE "(^|[ ,(])/[A-Za-z][A-Za-z0-9]*([ ,)]|$)" | sed -E 's/^[^/]//; s/[ ,)]$//'
}

# The page's text as the reader sees its words: comments dropped, font and
# spacing escapes removed, \- as -.
page_words() {
    grep -vE "^[.'][[:space:]]*\\\\\"" "$1" |
        sed -E 's/\\f(\[[^]]*\]|\(..|.)//g; s/\\-/-/g; s/\\[&%:~ ]/ /g; s/\\\(dq/"/g'
}

for name in etacs-service etacs-defs etacs-phonesim; do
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
