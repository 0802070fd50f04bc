#!/usr/bin/env bash
# Runs the package's autopkgtest (debian/tests) on the package that
# package_deb built, in a fresh minimal Debian of this machine's release
# (autopkgtest's unshare runner): the system holds only what mmdebstrap's
# minbase variant and the test's dependencies bring, so the smoke test shows
# that the package's dependencies are enough. Nothing is installed on this
# machine; the test fails if its sortiva package changed meanwhile.
#
# The minimal system is a tarball made from this machine's Debian mirror
# and kept in a cache outside the work tree ($SORTIVA_CACHE, or
# ~/.cache/sortiva), named after the mirror's sources and their Release
# files as they stand, so it is made again when the archive moves on and
# the one it replaces is removed.
#
# ctest gives the environment: SORTIVA_SOURCE_DIR, SORTIVA_VERSION and
# SORTIVA_PACKAGE_DIR (where package_deb left the package).
set -uo pipefail

: "${SORTIVA_SOURCE_DIR:?run this through ctest}" "${SORTIVA_VERSION:?}" "${SORTIVA_PACKAGE_DIR:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }

arch=$(dpkg --print-architecture)
deb=$SORTIVA_PACKAGE_DIR/sortiva_${SORTIVA_VERSION}_$arch.deb
[ -f "$deb" ] || fail "no package $deb: package_deb builds it"
for tool in autopkgtest mmdebstrap newuidmap unshare git; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup test installs it)"
done
user=$(id -un)
for file in /etc/subuid /etc/subgid; do
    grep -q "^$user:" "$file" 2>/dev/null || fail "$file gives $user no range of ids (tools/setup test writes one)"
done

package_state() { dpkg-query -W -f='${Status} ${Version}' sortiva 2>/dev/null; }
host_before=$(package_state)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The fresh system is of this machine's release, so that it has the
# libraries the package was built against; its sources are this machine's
# sources of that release in Debian's archive.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
[ -n "$codename" ] || fail "/etc/os-release names no release"
sources=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
              'Identifier: Packages' 'Origin: Debian' 'Target-Of: deb' "Architecture: $arch" |
          awk -v release="$codename" '
              $2 == release || $2 == release "-updates" || $2 == release "-security" {
                  key = $1 " " $2
                  if (!(key in components)) order[++count] = key
                  components[key] = components[key] " " $3
              }
              END { for (i = 1; i <= count; i++) print "deb " order[i] components[order[i]] }')
[ -n "$sources" ] || fail "apt's sources name no Debian $codename archive that apt has read (apt-get update)"
mapfile -t source_lines <<<"$sources"
options=(--variant=minbase --include=apt-utils --skip=cleanup/apt/lists --format=tar)

# The key: the sources, the options and each suite's Release file now.
mkdir "$scratch/release"
for line in "${source_lines[@]}"; do
    read -r _ uri suite _ <<<"$line"
    /usr/lib/apt/apt-helper download-file "${uri}dists/$suite/InRelease" "$scratch/release/$suite" \
        >"$scratch/release.log" 2>&1 || fail "could not read ${uri}dists/$suite/InRelease: $(cat "$scratch/release.log")"
done
key=$({ printf '%s\n' "$sources" "${options[@]}"; cat "$scratch/release"/*; } | sha256sum | cut -c1-16)
cache=${SORTIVA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sortiva}/autopkgtest
tarball=$cache/$codename-minbase-$key.tar
mkdir -p "$cache" || fail "could not make the cache $cache"

# Runs share the lock while they use a tarball; one that makes a tarball
# holds it alone, and so may remove the others.
exec {lock}>"$cache/.lock"
flock -s "$lock"
until [ -f "$tarball" ]; do
    flock -x "$lock"
    if [ ! -f "$tarball" ]; then
        started=$(date +%s)
        making=$(mktemp --suffix=.tar "$cache/.making-XXXXXX")
        if ! mmdebstrap "${options[@]}" "$codename" "$making" "${source_lines[@]}" >"$scratch/mmdebstrap.log" 2>&1; then
            rm -f "$making"
            tail -n 40 "$scratch/mmdebstrap.log" >&2
            fail "mmdebstrap could not make the minimal $codename system"
        fi
        chmod 644 "$making"
        mv "$making" "$tarball"
        find "$cache" -maxdepth 1 \( -name "$codename-minbase-*.tar" -o -name '.making-*' \) \
            ! -path "$tarball" -delete
        echo "mmdebstrap: $(basename "$tarball") in $(( $(date +%s) - started )) s"
    fi
    flock -s "$lock"
done

# The sources as git knows them, without the build folders that autopkgtest
# would otherwise copy.
source_tree=$scratch/sortiva
mkdir -p "$source_tree"
(cd "$SORTIVA_SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$source_tree"

started=$(date +%s)
autopkgtest --output-dir "$scratch/out" "$deb" "$source_tree/" -- unshare --tarball "$tarball"
status=$?
echo "autopkgtest: $(( $(date +%s) - started )) s"
host_after=$(package_state)
[ "$host_after" = "$host_before" ] ||
    fail "the machine's sortiva package changed during the test: '${host_before:-none}' became '${host_after:-none}'"
if [ "$status" -ne 0 ]; then
    tail -n 40 "$scratch/out/log" 2>/dev/null >&2
    fail "autopkgtest ended with status $status"
fi
echo "autopkgtest: all tests passed in a fresh $codename system"
