# help_options TEXT: the options and switches a program's help text names,
# one a line, for the checks that its manual page and its shell completion
# know them all: words that begin with - or -- standing after a blank, a
# comma, a bracket, a bar or a quote, and DOS-style switches (/T, /com1)
# standing alone between blanks or commas, which leaves paths such as
# /dev/ttyUSB0 out.
# shellcheck shell=bash

help_options() {
    printf '%s\n' "$1" |
        grep -oE "(^|[][ ,(|\"'])--?[A-Za-z][A-Za-z0-9-]*" | sed -E 's/^[^-]//'
    printf '%s\n' "$1" |
        grep -oE "(^|[ ,(])/[A-Za-z][A-Za-z0-9]*([ ,)]|$)" | sed -E 's/^[^/]//; s/[ ,)]$//'
}
