#!/usr/bin/env bash
# Installs a built Sortiva into a scratch prefix, builds its Debian package
# from a scratch copy of the sources as Debian builds a package, and checks
# both: the files and where they go, the desktop entry's start folder, the
# icons, the package's metadata and dependencies, lintian's verdict, the
# hardening of the programs (those of the build as well as the package's),
# and the desktop entry and AppStream metadata through their validators.
# The package stays in SORTIVA_PACKAGE_DIR for the autopkgtest.
#
#     test_package.sh <canister picture file>...
#
# ctest gives the environment: SORTIVA_SOURCE_DIR, SORTIVA_BUILD_DIR,
# SORTIVA_VERSION (the project's), SORTIVA_PACKAGE_DIR and
# SORTIVA_BUILT_PROGRAMS (the build's programs, separated by colons); the
# build names the picture files, from the program's canister table.
set -uo pipefail

: "${SORTIVA_SOURCE_DIR:?run this through ctest}" "${SORTIVA_BUILD_DIR:?}" "${SORTIVA_VERSION:?}"
: "${SORTIVA_PACKAGE_DIR:?}" "${SORTIVA_BUILT_PROGRAMS:?}"
build=$SORTIVA_BUILD_DIR
canister_pictures=("$@")
[ ${#canister_pictures[@]} -gt 0 ] || { echo "usage: test_package.sh <canister picture file>..." >&2; exit 2; }
desktop_id=org.example.Sortiva
icon_sizes=(16 32 64 128)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in git dpkg-buildpackage dpkg-deb lintian hardening-check pdfinfo pdftotext desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup test installs it)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The width and height written in a PNG file's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Whether two charts are the same. A PDF file is read for its pages and text:
# Qt writes the time it was made into it, and names its font subsets in an
# order of its own, which varies between the package's build and ours.
same_chart() {
    case $1 in
        *.pdf) cmp -s <(pdf_content "$1") <(pdf_content "$2") ;;
        *) cmp -s "$1" "$2" ;;
    esac
}
pdf_content() {
    pdfinfo "$1" | grep -e '^Pages:' -e '^Page size:' && pdftotext -layout "$1" -
}

# Checks an installed tree under <root>, whose files were installed for
# <prefix>: every file in its place and the desktop entry starting the
# program in the installed pictures folder. The package's manual pages end
# in <manual suffix>.
check_tree() {
    local root=$1 prefix=$2 manual_suffix=$3
    local share=$root$prefix/share
    [ -x "$root$prefix/bin/sortiva" ] || fail "$prefix/bin/sortiva is not installed"
    for picture in "${canister_pictures[@]}"; do
        cmp -s "$share/sortiva/pictures/$picture" "$build/pictures/$picture" ||
            fail "picture $picture is not installed as built"
    done
    for size in "${icon_sizes[@]}"; do
        local icon=$share/icons/hicolor/${size}x$size/apps/sortiva.png
        if [ ! -f "$icon" ]; then
            fail "icon ${size}x$size is not installed"
        elif [ "$(png_size "$icon")" != "${size}x$size" ]; then
            fail "icon ${size}x$size is $(png_size "$icon") pixels"
        fi
    done
    [ -s "$share/man/man1/sortiva.1$manual_suffix" ] || fail "the man page is not installed"
    [ -x "$root$prefix/bin/sortiva-poster" ] || fail "$prefix/bin/sortiva-poster is not installed"
    [ -s "$share/man/man1/sortiva-poster.1$manual_suffix" ] || fail "the poster command's man page is not installed"
    for chart in sortiva-poster.pdf sortiva-decision.png sortiva-decision.txt; do
        same_chart "$share/doc/sortiva/$chart" "$build/chart/$chart" || fail "the chart $chart is not installed as built"
    done

    local entry=$share/applications/$desktop_id.desktop
    if [ ! -f "$entry" ]; then
        fail "the desktop entry is not installed"
    else
        grep -qx "Path=$prefix/share/sortiva/pictures" "$entry" ||
            fail "the desktop entry does not start in $prefix/share/sortiva/pictures: $(grep '^Path=' "$entry")"
        grep -qx 'Exec=sortiva' "$entry" || fail "the desktop entry runs $(grep '^Exec=' "$entry")"
        grep -qx 'Icon=sortiva' "$entry" || fail "the desktop entry shows icon $(grep '^Icon=' "$entry")"
        # Silent, hints included: a second main category lists the program
        # twice in the menus.
        local verdict
        verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the desktop entry: $verdict"
        [ -z "$verdict" ] || fail "desktop-file-validate has something to say of the desktop entry: $verdict"
    fi

    local metainfo=$share/metainfo/$desktop_id.metainfo.xml
    if [ ! -f "$metainfo" ]; then
        fail "the AppStream metadata is not installed"
    else
        grep -q "<id>$desktop_id</id>" "$metainfo" || fail "the AppStream id is not $desktop_id"
        grep -q "<launchable type=\"desktop-id\">$desktop_id.desktop</launchable>" "$metainfo" ||
            fail "the AppStream metadata does not launch $desktop_id.desktop"
        appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the AppStream metadata"
    fi
}

# Position-independent code, stack protector, read-only relocations and
# immediate binding, read from the programs by hardening-check. Its test of
# fortified functions only passes on a program that calls one of glibc's
# checking functions, which the compiler calls where it knows the size of
# the object written to and not that of the write; Sortiva's code has no
# such call, so that test fails whatever the flags (hardening-check's manual
# tells of these false alarms), and the compile lines are checked instead.
# Control-flow protection: Debian 12's start files lack its mark.
check_hardening() {
    local what=$1
    shift
    hardening-check --nofortify --nocfprotection "$@" || fail "$what: not hardened"
}

# Checks that every compile line of a log compiles with fortified functions
# and optimisation, which glibc's fortification needs.
# usage: check_fortified WHAT COMPILE LINES FILE
check_fortified() {
    local what=$1 lines=$2
    if [ ! -s "$lines" ]; then
        fail "$what: no compile line found"
    elif grep -v -e '-D_FORTIFY_SOURCE=2' "$lines" | grep -q .; then
        fail "$what: compiled without -D_FORTIFY_SOURCE=2: $(grep -v -e '-D_FORTIFY_SOURCE=2' "$lines" | head -n1)"
    elif grep -v -e ' -O[123s]' "$lines" | grep -q .; then
        fail "$what: compiled without optimisation: $(grep -v -e ' -O[123s]' "$lines" | head -n1)"
    fi
}

IFS=: read -ra built_programs <<<"$SORTIVA_BUILT_PROGRAMS"
check_hardening "the build's programs" "${built_programs[@]}"
grep '"command"' "$build/compile_commands.json" >"$scratch/build-compiles"
check_fortified "the build" "$scratch/build-compiles"

# A plain install into a prefix of our own.
prefix=$scratch/prefix
if cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    check_tree "" "$prefix" ""
else
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
fi

# The Debian package, from the sources as they stand (committed or not, but
# for what git ignores), without the in-process tests, which ran before.
sources=$scratch/sortiva-$SORTIVA_VERSION
mkdir -p "$sources"
if ! (cd "$SORTIVA_SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$sources"); then
    echo "FAIL: could not copy the sources listed by git in $SORTIVA_SOURCE_DIR" >&2
    exit 1
fi
started=$(date +%s)
if ! (cd "$sources" && DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc)" dpkg-buildpackage -b -us -uc) \
        >"$scratch/build.log" 2>&1; then
    tail -n 60 "$scratch/build.log" >&2
    echo "FAIL: dpkg-buildpackage could not build the package" >&2
    exit 1
fi
echo "dpkg-buildpackage: $(( $(date +%s) - started )) s"
deb=$scratch/sortiva_${SORTIVA_VERSION}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    echo "FAIL: dpkg-buildpackage made no $(basename "$deb"): $(ls "$scratch")" >&2
    exit 1
fi
rm -rf "$SORTIVA_PACKAGE_DIR"
mkdir -p "$SORTIVA_PACKAGE_DIR"
cp "$deb" "$SORTIVA_PACKAGE_DIR/"
echo "package: $SORTIVA_PACKAGE_DIR/$(basename "$deb")"

# Errors and warnings fail; the info tags left are explained in the README.
lintian --info --fail-on error,warning "$deb" || fail "lintian finds errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sortiva ] || fail "package name is $(field Package)"
[ "$(field Version)" = "$SORTIVA_VERSION" ] ||
    fail "the package's version $(field Version) is not the project's $SORTIVA_VERSION (debian/changelog)"
[ "$(field Section)" = science ] || fail "section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
[[ "$(field Description)" == *chemistry* ]] || fail "the description does not say what the program is for"
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, one a line, without version constraints.
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-liberation2; do
    grep -qxF "$package" <<<"$depended" || fail "Depends does not name $package"
done

# Every file lies under /usr, none under /usr/local or in the build folder.
dpkg-deb -c "$deb" | awk '{ print $NF }' >"$scratch/contents"
strays=$(grep -v -e '^\./usr/' -e '^\./$' "$scratch/contents")
[ -z "$strays" ] || fail "files outside /usr: $strays"
! grep -q '^\./usr/local/' "$scratch/contents" || fail "the package installs under /usr/local"
grep -qx './usr/bin/sortiva' "$scratch/contents" || fail "the package holds no /usr/bin/sortiva"
pictures=$(grep -c '^\./usr/share/sortiva/pictures/Bidon_..\.BMP$' "$scratch/contents")
[ "$pictures" -eq ${#canister_pictures[@]} ] || fail "the package holds $pictures canister pictures"

root=$scratch/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
check_tree "$root" /usr .gz
check_hardening "the package's programs" "$root/usr/bin/sortiva" "$root/usr/bin/sortiva-poster"
grep -E '(^| && )/usr/bin/c\+\+ .* -o [^ ]+\.o -c ' "$scratch/build.log" >"$scratch/package-compiles"
check_fortified "the package" "$scratch/package-compiles"
[ -s "$root/usr/share/doc/sortiva/copyright" ] || fail "the package holds no copyright file"
[ -s "$root/usr/share/doc/sortiva/changelog.gz" ] || fail "the package holds no changelog"
grep -qx 'Files: /usr/share/doc/sortiva/sortiva-poster.pdf' "$root"/usr/share/doc-base/* 2>/dev/null ||
    fail "the poster is not registered with doc-base"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and package: all checks passed"
