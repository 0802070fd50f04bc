#!/usr/bin/env bash
# The installer as Windows runs it, silently, for every user of the machine:
# the program, its libraries, its platform plugin and its pictures in
# Program Files\Sortiva, byte for byte the build's stripped copies and at
# most 40 MB; a Start-menu shortcut to the program, working in its pictures
# folder; one entry in the machine's list of installed programs, with its
# name, version, publisher and the torch. Installed over an older version
# or another build of its own, it replaces it; an older one is refused over
# it; its uninstall leaves nothing of its own.
source "$(dirname "$0")/wine.sh"
: "${SORTIVA_MSI_STAGE:?the staged files of the installer; run this through ctest}"
: "${SORTIVA_PROGRAM_ICON:?the icon of the program; run this through ctest}"
: "${SORTIVA_MAKE_MSI:?the make-msi of the build; run this through ctest}"

readonly MAX_INSTALLED_BYTES=40000000

# A version before the program's: one less in its last number, or the
# major version before it.
older_version()
{
    local major=${SORTIVA_VERSION%%.*} minor=${SORTIVA_VERSION#*.}
    minor=${minor%%.*}
    if [ "$minor" -gt 0 ]; then echo "$major.$(( minor - 1 ))"; else echo "$(( major - 1 )).9"; fi
}

# The icon that the list of installed programs shows for the program, as a
# host path: the product's icon, which Windows Installer keeps.
product_icon()
{
    local icon
    icon=$("$WINE" reg query 'HKLM\Software\Classes\Installer\Products' /s | tr -d '\r' | awk '
        /^HKEY_/ { if (name == "Sortiva") print icon; name = icon = "" }
        $1 == "ProductName" { sub(/^ *ProductName +REG_SZ +/, ""); name = $0 }
        $1 == "ProductIcon" { sub(/^ *ProductIcon +REG_SZ +/, ""); icon = $0 }
        END { if (name == "Sortiva") print icon }')
    [ -n "$icon" ] || return 0
    icon=${icon//\\//}
    echo "$WINEPREFIX/drive_c/${icon#C:/}"
}

start_desktop
note_prefix_before_install

# Makes an installer of this version as the build makes the program's, a
# product of its own; prints its path.
# usage: make_msi VERSION
make_msi()
{
    local msi="$WINE_TMP/Sortiva-$1-$RANDOM-x64.msi"
    sh "$SORTIVA_MAKE_MSI" "$1" "$msi" >"$WINE_TMP/make-msi.log" 2>&1 ||
        fail "make-msi could not make version $1: $(cat "$WINE_TMP/make-msi.log")"
    echo "$msi"
}

older=$(older_version)
log "an older version, $older, then another build of this one, each installed over the one before"
for version in "$older" "$SORTIVA_VERSION"; do
    msiexec_quiet /i "$(make_msi "$version")"
    entries=$(uninstall_entries)
    [ "$entries" = "Sortiva|$version|Sortiva" ] || fail "after installing version $version, the entries: $(echo $entries)"
done

log "the program's installer, silently, over that other build"
install_program
note_what_install_made
entries=$(uninstall_entries)
[ "$entries" = "Sortiva|$SORTIVA_VERSION|Sortiva" ] ||
    fail "the list of installed programs, expected Sortiva $SORTIVA_VERSION by Sortiva alone: $(echo $entries)"
log "the list of installed programs holds Sortiva $SORTIVA_VERSION by Sortiva alone"
icon=$(product_icon)
[ -n "$icon" ] && cmp -s "$icon" "$SORTIVA_PROGRAM_ICON" ||
    fail "the list of installed programs shows no torch for Sortiva (its icon: ${icon:-none})"

log "the older version, refused over this one"
code=0
"$WINE" msiexec /i "$(dos_path "$(make_msi "$older")")" /qn >"$WINE_TMP/msiexec.log" 2>&1 || code=$?
# msiexec's 1603, a fatal error, in the 8 bits of a host exit status.
[ "$code" -eq $(( 1603 % 256 )) ] || fail "installing version $older over $SORTIVA_VERSION ended with exit code $code"
[ "$(uninstall_entries)" = "Sortiva|$SORTIVA_VERSION|Sortiva" ] ||
    fail "installing version $older over $SORTIVA_VERSION changed the entries: $(uninstall_entries)"

log "the installed files"
diff <(cd "$SORTIVA_MSI_STAGE" && find . -type f | sort) <(cd "$INSTALL_DIR" && find . -type f | sort) >&2 ||
    fail "C:\\Program Files\\Sortiva holds other files than the installer's"
for file in $(cd "$SORTIVA_MSI_STAGE" && find . -type f); do
    cmp -s "$SORTIVA_MSI_STAGE/$file" "$INSTALL_DIR/$file" || fail "the installed $file is not the build's"
done
for picture in "$SORTIVA_PICTURE_DIR"/Bidon_*.BMP; do
    cmp -s "$picture" "$PICTURES/$(basename "$picture")" || fail "the installed $(basename "$picture") is not the build's"
done
size=$(du -sb "$INSTALL_DIR" | cut -f1)
[ "$size" -le "$MAX_INSTALLED_BYTES" ] || fail "the installed program takes $size bytes, more than $MAX_INSTALLED_BYTES"
log "the installed program takes $size bytes"
shortcut=$(shortcut_file)
[ -n "$shortcut" ] || fail "no shortcut Sortiva in the Start menu"
# The shortcut names its target and its working folder in full.
grep -qxF "$PROGRAM" <<<"$(strings -a "$shortcut")" || fail "the shortcut does not start $PROGRAM"
grep -qF 'C:\Program Files\Sortiva\pictures\' <<<"$(strings -a -e l "$shortcut")" ||
    fail "the shortcut does not start the program in its pictures folder"
log "the Start menu's shortcut ${shortcut#"$WINEPREFIX/drive_c/"} starts $PROGRAM in its pictures folder"

log "the uninstall, silently"
msiexec_quiet /x "$SORTIVA_MSI"
expect_nothing_left
