#!/usr/bin/env bash
# Installs a built Sortiva into a scratch prefix, builds its Debian package in
# a scratch folder, and checks both: the files and where they go, the desktop
# entry's start folder, the icons, the package's metadata and dependencies,
# and the desktop entry and AppStream metadata through their validators.
#
#     test_package.sh <build folder> <canister picture file>...
#
# The build names the picture files, from the program's canister table.
set -uo pipefail

build=${1:?usage: test_package.sh <build folder> <canister picture file>...}
shift
canister_pictures=("$@")
[ ${#canister_pictures[@]} -gt 0 ] || { echo "usage: test_package.sh <build folder> <canister picture file>..." >&2; exit 2; }
desktop_id=org.example.Sortiva
icon_sizes=(16 32 64 128)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in cpack dpkg-deb desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/setup installs it)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The width and height written in a PNG file's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

# Checks an installed tree under <root>, whose files were installed for
# <prefix>: every file in its place and the desktop entry starting the
# program in the installed pictures folder.
check_tree() {
    local root=$1 prefix=$2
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
    [ -s "$share/man/man1/sortiva.1" ] || fail "the man page is not installed"
    [ -x "$root$prefix/bin/sortiva-poster" ] || fail "$prefix/bin/sortiva-poster is not installed"
    [ -s "$share/man/man1/sortiva-poster.1" ] || fail "the poster command's man page is not installed"
    for chart in sortiva-poster.pdf sortiva-decision.png sortiva-decision.txt; do
        cmp -s "$share/doc/sortiva/$chart" "$build/chart/$chart" || fail "the chart $chart is not installed as built"
    done

    local entry=$share/applications/$desktop_id.desktop
    if [ ! -f "$entry" ]; then
        fail "the desktop entry is not installed"
    else
        grep -qx "Path=$prefix/share/sortiva/pictures" "$entry" ||
            fail "the desktop entry does not start in $prefix/share/sortiva/pictures: $(grep '^Path=' "$entry")"
        grep -qx 'Exec=sortiva' "$entry" || fail "the desktop entry runs $(grep '^Exec=' "$entry")"
        grep -qx 'Icon=sortiva' "$entry" || fail "the desktop entry shows icon $(grep '^Icon=' "$entry")"
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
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

# A plain install into a prefix of our own.
prefix=$scratch/prefix
if cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    check_tree "" "$prefix"
else
    cat "$scratch/install.log" >&2
    fail "cmake --install failed"
fi

# The Debian package.
mkdir -p "$scratch/package"
if ! (cd "$build" && cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake") >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
packages=("$scratch"/package/sortiva_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "FAIL: cpack made no single sortiva_*.deb: $(ls "$scratch/package")" >&2
    exit 1
fi
deb=${packages[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sortiva ] || fail "package name is $(field Package)"
[ "$(field Section)" = science ] || fail "section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
[ -n "$(field Version)" ] || fail "the package has no version"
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

mkdir -p "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root" /usr

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install and package: all checks passed"
