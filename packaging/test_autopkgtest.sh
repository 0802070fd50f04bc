#!/usr/bin/env bash
# Runs the package's autopkgtest (debian/tests) on this machine with the null
# runner: autopkgtest installs the package that package_deb built and runs
# the smoke test against the installed files. The package is purged
# afterwards, so the machine is left as it was found; a sortiva package that
# was installed before is left alone and the test is skipped.
#
# ctest gives the environment: SORTIVA_SOURCE_DIR, SORTIVA_VERSION and
# SORTIVA_PACKAGE_DIR (where package_deb left the package).
set -uo pipefail

: "${SORTIVA_SOURCE_DIR:?run this through ctest}" "${SORTIVA_VERSION:?}" "${SORTIVA_PACKAGE_DIR:?}"
readonly SKIP=77

deb=$SORTIVA_PACKAGE_DIR/sortiva_${SORTIVA_VERSION}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no package $deb: package_deb builds it" >&2; exit 1; }
command -v autopkgtest >/dev/null || { echo "FAIL: autopkgtest is missing (tools/setup test installs it)" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the null runner installs the package, which needs root" >&2
    exit $SKIP
fi

installed() { [ "$(dpkg-query -W -f='${Status}' sortiva 2>/dev/null)" = "install ok installed" ]; }

scratch=$(mktemp -d)
purge=false
finish() {
    $purge && { apt-get purge -y -q -o DPkg::Lock::Timeout=600 sortiva >"$scratch/purge.log" 2>&1 ||
                { cat "$scratch/purge.log" >&2; echo "FAIL: could not purge sortiva" >&2; }; }
    rm -rf "$scratch"
}
trap finish EXIT

# Two test runs on one machine take turns: each installs and purges the
# same package.
exec {lock}>/run/lock/sortiva-autopkgtest.lock
flock "$lock"
if installed; then
    echo "SKIP: a sortiva package is installed on this machine; the autopkgtest would replace it" >&2
    exit $SKIP
fi
purge=true

# The sources as git knows them, without the build folders that autopkgtest
# would otherwise copy.
sources=$scratch/sortiva
mkdir -p "$sources"
(cd "$SORTIVA_SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$sources"

# apt waits for another installation on this machine to end.
printf 'DPkg::Lock::Timeout "600";\n' >"$scratch/apt.conf"
APT_CONFIG=$scratch/apt.conf autopkgtest --output-dir "$scratch/out" "$deb" "$sources/" -- null
status=$?
if [ "$status" -ne 0 ]; then
    cat "$scratch/out/log" 2>/dev/null | tail -n 40 >&2
    echo "FAIL: autopkgtest ended with status $status" >&2
    exit 1
fi
echo "autopkgtest: all tests passed"
