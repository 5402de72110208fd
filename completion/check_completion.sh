#!/usr/bin/env bash
# The bash completion as bash runs it: each command line is split into
# words the way readline splits them, the function that `complete -p`
# names for the command is called as bash calls it, with bash-completion
# loaded, and its candidates are compared with what the line should offer.
# Also: every option and switch a program's --help prints is offered.
#
# Usage: check_completion.sh COMPLETION ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM
set -u

if [[ $# -ne 4 ]]; then
    echo "usage: $0 COMPLETION ETACS-SERVICE ETACS-DEFS ETACS-PHONESIM" >&2
    exit 2
fi
completion=$(realpath "$1")
declare -A program=([etacs-service]=$2 [etacs-defs]=$3 [etacs-phonesim]=$4)
bash_completion=/usr/share/bash-completion/bash_completion
if [[ ! -r $bash_completion ]]; then
    echo "check_completion: SKIP: bash-completion is not installed" >&2
    exit 77
fi
# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=etacs-service
source "$completion"
# shellcheck source=../man/help_options.sh
source "$(dirname "$0")/../man/help_options.sh"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs by their names, as a user runs them installed.
mkdir "$work/bin"
for name in "${!program[@]}"; do
    ln -s "$(realpath "${program[$name]}")" "$work/bin/$name"
done
PATH=$work/bin:$PATH

# split_line LINE: COMP_WORDS and COMP_CWORD as readline makes them: words
# end at blanks, and each run of COMP_WORDBREAKS characters (= and : here)
# is a word of its own; a line that ends in a blank starts an empty word.
split_line() {
    local line=$1 word="" kind="" c i
    local breaks=${COMP_WORDBREAKS//[[:space:]\"\']/}
    COMP_WORDS=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ $c == [[:space:]] ]]; then
            [[ -n $word ]] && COMP_WORDS+=("$word")
            word="" kind=""
        elif [[ $breaks == *"$c"* ]]; then
            [[ $kind == word ]] && COMP_WORDS+=("$word") && word=""
            word+=$c kind=break
        else
            [[ $kind == break ]] && COMP_WORDS+=("$word") && word=""
            word+=$c kind=word
        fi
    done
    [[ -n $word ]] && COMP_WORDS+=("$word")
    [[ $line == *[[:space:]] ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}

# complete_line LINE: the candidates bash would offer at the end of LINE,
# sorted, one a line, each once (readline drops the duplicates).
complete_line() {
    local COMP_LINE=$1 COMP_POINT=${#1} COMP_WORDS COMP_CWORD COMPREPLY=()
    split_line "$1"
    local spec function
    spec=$(complete -p "${COMP_WORDS[0]}" 2>/dev/null) || {
        echo "(no completion for ${COMP_WORDS[0]})"
        return
    }
    function=$(sed -nE 's/.* -F ([^ ]+) .*/\1/p' <<<"$spec")
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    "$function" "${COMP_WORDS[0]}" "$cur" "$prev"
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort -u
}

# offers LINE CANDIDATE...: LINE completes to exactly these candidates.
offers() {
    local line=$1 got expected
    shift
    got=$(complete_line "$line")
    expected=$( (($# == 0)) || printf '%s\n' "$@" | sort)
    [[ $got == "$expected" ]] ||
        fail "'$line' offers [${got//$'\n'/ }], expected [${expected//$'\n'/ }]"
}

# A job folder: data files, a source, definition files, a note, a folder.
jobs=$work/job
mkdir -p "$jobs/older"
touch "$jobs"/{STATION1.SAV,TYPEQ7R2.CNF,SHORTNO1.TXT,TYPEQ7R2.MNU,editor.edt,menu.toml,notes}
cd "$jobs" || exit 1

# Every option and switch that --help prints, and nothing else, is offered
# on an empty word (etacs-phonesim, etacs-defs: the options after "-").
for name in etacs-service etacs-defs etacs-phonesim; do
    help=$("${program[$name]}" --help 2>&1)
    expected=$(help_options "$help" | sort -u)
    line="$name "
    [[ $name == etacs-service ]] || line+="-"
    got=$(complete_line "$line" | sed 's/=$//' | sort -u)
    [[ $got == "$expected" ]] ||
        fail "$name: completion and --help differ: $(diff <(echo "$expected") <(echo "$got") |
            grep '^[<>]' | tr '\n' ' ')"
done
echo "ok: the options of --help"

# The lines for COM1 and COM2, in both forms, from the program's own list.
# A stand-in for the program lists devices of each form it prints.
mkdir "$work/stand-in"
cat >"$work/stand-in/etacs-service" <<'EOF'
#!/bin/sh
[ "$1" = --list-ports ] || exit 2
echo "/dev/serial/by-id/usb-Adapter_0042-if00-port0 -> /dev/ttyUSB0: usable"
echo "/dev/ttyUSB0: usable"
echo "/dev/ttyS1: not usable: permission denied (not in group dialout)"
EOF
chmod +x "$work/stand-in/etacs-service"
(
    PATH=$work/stand-in:$PATH
    offers "etacs-service --com1=" sim none /dev/serial/by-id/usb-Adapter_0042-if00-port0 \
        /dev/ttyUSB0 /dev/ttyS1
    offers "etacs-service --com2 /dev/tty" /dev/ttyUSB0 /dev/ttyS1
    offers "etacs-service /T --com1=s" sim
    offers "etacs-service --com2 n" none
    exit "$failures"
) || failures=$((failures + $?))
# The program itself: what it lists, with sim and none.
listed=$("${program[etacs-service]}" --list-ports | sed -nE 's/^(\/[^ :]*)( -> .*)?: .*/\1/p')
# shellcheck disable=SC2086
offers "etacs-service --com1=" sim none $listed
# A path none of them begins, such as a pty's, is completed as a file.
offers "etacs-service --com1=$jobs/old" "$jobs/older"
offers "etacs-service --com" --com1= --com2= --compare
offers "etacs-service --c" --clear-short-numbers --com1= --com2= --compare
offers "etacs-service --list-ports=" # takes no value
echo "ok: the lines for --com1 and --com2"

# The DOS switches, whatever the case typed, and only they after "--".
offers "etacs-service /c" /c1 /c2 /com1 /com2
offers "etacs-service /C" /c1 /c2 /com1 /com2
offers "etacs-service /t" /T
offers "etacs-service /N" /nm
offers "etacs-service /T /" /T /M /E /c1 /c2 /com1 /com2 /nm
offers "etacs-service -- -"
offers "etacs-service -- /m" /M
echo "ok: the DOS switches"

# An option that takes a data file offers the working folder's files, of
# any name, and no folder.
(
    offers "etacs-service --read " SHORTNO1.TXT STATION1.SAV TYPEQ7R2.CNF TYPEQ7R2.MNU \
        editor.edt menu.toml notes
    offers "etacs-service /c1 --read S" SHORTNO1.TXT STATION1.SAV
    offers "etacs-service --read=TYPEQ7R2.C" TYPEQ7R2.CNF
    offers "etacs-service --read older/"
    offers "etacs-service --read ../job/"
    offers "etacs-service --re" --read --read-short-numbers
    offers "etacs-service --write-short-numbers S" SHORTNO1.TXT STATION1.SAV
    exit "$failures"
) || failures=$((failures + $?))
echo "ok: a data file of the working folder"

# etacs-defs: its commands, then the input of the command's kind (any file
# or folder when no file of that kind begins so), and the files of its
# options.
offers "etacs-defs " compile decompile diff
offers "etacs-defs dec" decompile
offers "etacs-defs -o out.toml " compile decompile diff
offers "etacs-defs --editor editor.edt c" compile
offers "etacs-defs compile " menu.toml
offers "etacs-defs compile o" older
offers "etacs-defs --strict compile m" menu.toml
offers "etacs-defs decompile " STATION1.SAV TYPEQ7R2.CNF TYPEQ7R2.MNU editor.edt
offers "etacs-defs decompile S" STATION1.SAV
offers "etacs-defs decompile n" notes
offers "etacs-defs decompile TYPEQ7R2.MNU "
offers "etacs-defs decompile STATION1.SAV --editor " editor.edt
offers "etacs-defs decompile STATION1.SAV --editor=e" editor.edt
offers "etacs-defs compile menu.toml -o " SHORTNO1.TXT STATION1.SAV TYPEQ7R2.CNF \
    TYPEQ7R2.MNU editor.edt menu.toml notes older
offers "etacs-defs compile menu.toml --st" --strict
offers "etacs-defs diff " STATION1.SAV TYPEQ7R2.CNF
offers "etacs-defs diff STATION1.SAV " STATION1.SAV TYPEQ7R2.CNF
offers "etacs-defs diff STATION1.SAV T" TYPEQ7R2.CNF
offers "etacs-defs diff STATION1.SAV TYPEQ7R2.CNF "
echo "ok: etacs-defs"

# etacs-phonesim: its switches, a file for --log, nothing for a number.
offers "etacs-phonesim --no" --no-ack --no-echo
offers "etacs-phonesim --silent --log n" notes
offers "etacs-phonesim --log=S" SHORTNO1.TXT STATION1.SAV
offers "etacs-phonesim --bad-checksum "
offers "etacs-phonesim --bad-checksum 3 --s" --silent --shifted-test-text --stop-mid-frame
echo "ok: etacs-phonesim"

if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "all completions pass"
