#!/usr/bin/env bash
# The Debian package, made as a packager makes it: a Release build of its
# own with the tests off and warnings not errors, then cpack. The package
# holds what the install rules install and nothing else, its programs
# stripped, its dependencies found; unpacked anywhere, the programs print
# their version and usage, and etacs-service loads its definition files
# from the unpacked share/etacs-service.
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
need tmux script readelf dpkg-deb dpkg-shlibdeps "$CMAKE" "$CPACK"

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
    "$CMAKE" --build "$BUILD" -j"$(( ($(nproc) + 1) / 2 ))" >"$WORK/build.log" 2>&1 ||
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
    packaged=$(cd "$ROOT/usr" && find . -type f | sort)
    installed=$(cd "$WORK/installed" && find . -type f | sort)
    [[ $packaged == "$installed" ]] ||
        fail "the package and the install differ: $(diff <(echo "$installed") <(echo "$packaged"))"
    local f
    for f in "${PROGRAMS[@]/#/bin/}" share/etacs-service/TYPEQ7R2.MNU \
        share/etacs-service/TYPEQ7R2.EDT share/etacs-service/TYPEQ7R2.CNF \
        share/doc/etacs-service/README.md share/doc/etacs-service/LICENSE; do
        [[ -f $ROOT/usr/$f ]] || fail "the package has no /usr/$f"
    done
    cmp -s "$ROOT/usr/share/doc/etacs-service/LICENSE" "$SOURCE/LICENSE" ||
        fail "the packaged LICENSE is not the source's"
    echo "ok: contents ($(wc -l <<<"$packaged") files)"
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

make_package
check_control
check_contents
check_stripped
check_version_and_help
mark_definitions "$ROOT/usr/bin/etacs-defs" "$ROOT/usr/share/etacs-service"
BINARY=$ROOT/usr/bin/etacs-service
run_marked unpacked
echo "package_test: all passed"
