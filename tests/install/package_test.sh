#!/usr/bin/env bash
# The Debian package, made as a packager makes it: a Release build of its
# own with the tests off and warnings not errors, then cpack. The package
# holds what the install rules install and nothing else, its programs
# stripped and hardened as a Debian build hardens them, its dependencies
# found; lintian finds neither an error nor a warning that its override file
# does not explain; unpacked anywhere, the programs print their version and
# usage, bash-completion finds their completion, and etacs-service loads its
# definition files from the unpacked share/etacs-service.
#
# The build uses CMAKE_BUILD_PARALLEL_LEVEL jobs where that is set, else
# half the cores.
#
# Usage: package_test.sh SOURCE_DIR VERSION [CMAKE [CPACK [CXX [GENERATOR]]]]
set -u

if [[ $# -lt 2 || ! -f $1/CMakeLists.txt ]]; then
    echo "usage: $0 SOURCE_DIR VERSION [CMAKE [CPACK [CXX [GENERATOR]]]]" >&2
    exit 2
fi
SOURCE=$(realpath "$1")
VERSION=$2
CMAKE=${3:-cmake}
CPACK=${4:-cpack}
CXX_COMPILER=${5:-}
GENERATOR=${6:-}
TEST_NAME=package_test
# shellcheck source=install_lib.sh
source "$(dirname "$0")/install_lib.sh"
need tmux script readelf dpkg-deb dpkg-shlibdeps dpkg-parsechangelog "$CMAKE" "$CPACK"

WORK=$(realpath "$WORK")
BUILD=$WORK/build
ROOT=$WORK/unpacked
PROGRAMS=(etacs-service etacs-defs etacs-phonesim)

make_package() {
    local configure=(-S "$SOURCE" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
                     -DETACS_WERROR=OFF -DCMAKE_INSTALL_PREFIX=/usr)
    [[ -n $CXX_COMPILER ]] && configure+=(-DCMAKE_CXX_COMPILER="$CXX_COMPILER")
    [[ -n $GENERATOR ]] && configure+=(-G "$GENERATOR")
    local start=$SECONDS
    "$CMAKE" "${configure[@]}" >"$WORK/configure.log" 2>&1 ||
        fail "configure failed: $(tail -n 20 "$WORK/configure.log")"
    "$CMAKE" --build "$BUILD" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(( ($(nproc) + 1) / 2 ))}" \
        >"$WORK/build.log" 2>&1 ||
        fail "build failed: $(grep -m 20 -E 'error|Error' "$WORK/build.log")"
    (cd "$BUILD" && "$CPACK" -G DEB) >"$WORK/cpack.log" 2>&1 ||
        fail "cpack failed: $(tail -n 20 "$WORK/cpack.log")"
    local -a debs
    mapfile -t debs < <(find "$BUILD" -maxdepth 1 -name '*.deb')
    ((${#debs[@]} == 1)) || fail "expected one .deb in the build folder, found: ${debs[*]}"
    DEB=${debs[0]}
    echo "ok: $(basename "$DEB") made in $((SECONDS - start)) s"
}

check_control() {
    local field
    for field in Package Version Architecture Maintainer Description; do
        [[ -n $(dpkg-deb -f "$DEB" "$field") ]] || fail "the package has no $field"
    done
    [[ $(dpkg-deb -f "$DEB" Package) == etacs-service ]] || fail "the package is not etacs-service"
    [[ $(dpkg-deb -f "$DEB" Version) == "$VERSION" ]] ||
        fail "package version $(dpkg-deb -f "$DEB" Version), expected $VERSION"
    # Found by dpkg-shlibdeps in the programs, not written by hand.
    local depends
    depends=$(dpkg-deb -f "$DEB" Depends)
    [[ $depends == *libc6* && $depends == *libncursesw* && $depends == *libstdc++* ]] ||
        fail "dependencies not those of the programs: '$depends'"
    echo "ok: control fields, Depends: $depends"
}

# The package holds exactly what the install rules install (the manual
# pages included, whichever there are), and at least the files named here.
check_contents() {
    dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb cannot unpack $DEB"
    "$CMAKE" --install "$BUILD" --prefix "$WORK/installed" >"$WORK/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$WORK/install.log")"
    local packaged installed
    packaged=$(cd "$ROOT/usr" && find . -type f -o -type l | sort)
    installed=$(cd "$WORK/installed" && find . -type f -o -type l | sort)
    [[ $packaged == "$installed" ]] ||
        fail "the package and the install differ: $(diff <(echo "$installed") <(echo "$packaged"))"
    local f man=("${PROGRAMS[@]/#/share/man/man1/}")
    for f in "${PROGRAMS[@]/#/bin/}" "${man[@]/%/.1.gz}" share/etacs-service/TYPEQ7R2.MNU \
        share/etacs-service/TYPEQ7R2.EDT share/etacs-service/TYPEQ7R2.CNF \
        share/doc/etacs-service/README.md share/doc/etacs-service/copyright \
        share/doc/etacs-service/changelog.gz share/lintian/overrides/etacs-service \
        "${PROGRAMS[@]/#/share/bash-completion/completions/}"; do
        [[ -e $ROOT/usr/$f ]] || fail "the package has no /usr/$f"
    done
    echo "ok: contents ($(wc -l <<<"$packaged") files)"
}

# The copyright file in Debian's machine-readable form, with the copyright
# line and the licence of LICENSE; the changelog's latest entry is this
# version.
check_copyright_and_changelog() {
    local copyright=$ROOT/usr/share/doc/etacs-service/copyright
    [[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
        fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
    local holder
    holder=$(sed -n 's/^Copyright (c) //p' "$SOURCE/LICENSE")
    grep -qxF "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
    # The licence text, its lines unindented and " ." as the empty line.
    diff <(tail -n +5 "$SOURCE/LICENSE") \
        <(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') ||
        fail "the copyright file's licence text is not LICENSE's"
    zcat "$ROOT/usr/share/doc/etacs-service/changelog.gz" >"$WORK/changelog" ||
        fail "the changelog is not gzip"
    local latest
    latest=$(dpkg-parsechangelog -l "$WORK/changelog" -S Version) ||
        fail "dpkg-parsechangelog cannot read the changelog"
    [[ $latest == "$VERSION" ]] || fail "the changelog's latest entry is $latest, not $VERSION"
    echo "ok: copyright file and changelog"
}

# Hardened as dpkg-buildflags hardens (lintian reports most of it only as
# information): position-independent, relocations read-only and bound at
# start, the stack protector and fortified calls in use.
check_hardening() {
    local p elf
    for p in "${PROGRAMS[@]}"; do
        elf=$ROOT/usr/bin/$p
        readelf -h "$elf" | grep -qE 'Type: +DYN' || fail "$p is not position-independent"
        readelf -lW "$elf" | grep -q GNU_RELRO || fail "$p has no read-only relocations (relro)"
        readelf -d "$elf" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' ||
            fail "$p does not bind its symbols at start (BIND_NOW)"
        readelf --dyn-syms -W "$elf" | grep -q ' __stack_chk_fail' ||
            fail "$p is built without the stack protector"
        readelf --dyn-syms -W "$elf" | grep -qE ' __[a-z]+_chk@' ||
            fail "$p calls no fortified function"
    done
    echo "ok: programs hardened"
}

# lintian: no error and no warning but those the package's override file
# explains, each override after the comment that says why, and none
# left that matches nothing.
check_lintian() {
    command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
    local out status
    out=$(lintian --fail-on error,warning --display-info "$DEB" 2>&1)
    status=$?
    ((status == 0)) || fail "lintian fails the package (status $status):"$'\n'"$out"
    grep -E '^[EW]: ' <<<"$out" && fail "lintian warns of the package"
    grep -E '^I: .* (hardening-|unused-override|mismatched-override)' <<<"$out" &&
        fail "lintian finds the programs not hardened, or an override that matches nothing"
    local unexplained
    unexplained=$(awk '/^#/ { reason = 1; next } /^$/ { reason = 0; next } !reason' \
        "$ROOT/usr/share/lintian/overrides/etacs-service")
    [[ -z $unexplained ]] || fail "lintian overrides without a reason above them: $unexplained"
    echo "ok: lintian, with $(grep -c '^I: ' <<<"$out") notes (I:)"
}

# Stripped: no symbol table and no debugging information.
check_stripped() {
    local p sections
    for p in "${PROGRAMS[@]}"; do
        sections=$(readelf -S -W "$ROOT/usr/bin/$p") || fail "$p is not an ELF file"
        [[ $sections != *" .symtab "* ]] || fail "$p keeps its symbol table"
        [[ $sections != *" .debug_"* ]] || fail "$p keeps debugging information"
    done
    echo "ok: programs stripped"
}

check_version_and_help() {
    local p out
    for p in "${PROGRAMS[@]}"; do
        out=$("$ROOT/usr/bin/$p" --version 2>&1) || fail "$p --version ended with $?: $out"
        [[ $(head -n 1 <<<"$out") == "$p $VERSION" ]] ||
            fail "$p --version said '$out', expected '$p $VERSION'"
        out=$("$ROOT/usr/bin/$p" --help 2>&1) || fail "$p --help ended with $?: $out"
        [[ $out == *"$p"* && $(wc -l <<<"$out") -gt 2 ]] || fail "$p --help said only: $out"
    done
    echo "ok: --version and --help"
}

# bash-completion finds each program's completion in the unpacked prefix,
# through its name, as it finds that of an installed package.
check_completion() {
    local loader=/usr/share/bash-completion/bash_completion name out
    [[ -r $loader ]] || fail "bash-completion is not installed (scripts/install-deps.sh installs it)"
    for name in "${PROGRAMS[@]}"; do
        # shellcheck disable=SC2016
        out=$(XDG_DATA_DIRS=$ROOT/usr/share bash -c \
            'source "$1" && __load_completion "$2" && complete -p "$2"' _ "$loader" "$name" 2>&1)
        [[ $out == "complete -F _etacs_"*" $name" ]] ||
            fail "bash-completion does not load the completion of $name from the package: $out"
    done
    echo "ok: completion loaded by name"
}

make_package
check_control
check_contents
check_copyright_and_changelog
check_stripped
check_hardening
check_lintian
check_version_and_help
check_completion
mark_definitions "$ROOT/usr/bin/etacs-defs" "$ROOT/usr/share/etacs-service"
BINARY=$ROOT/usr/bin/etacs-service
run_marked unpacked
echo "package_test: all passed"
