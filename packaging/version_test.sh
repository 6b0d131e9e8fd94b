#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One version for the program: the Debian package, the metainfo's release,
# the man pages, `tavolix --version`, `tavolix-sim --version` and the
# window's title ("Vers. 1.1 c" for 1.1.3) all name the same one.
#
# Usage: version_test.sh TAVOLIX TAVOLIX_SIM BUILD_DIR
set -uo pipefail

tavolix=${1:?usage: version_test.sh TAVOLIX TAVOLIX_SIM BUILD_DIR}
sim=${2:?usage: version_test.sh TAVOLIX TAVOLIX_SIM BUILD_DIR}
build=${3:?usage: version_test.sh TAVOLIX TAVOLIX_SIM BUILD_DIR}

failures=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

# The simulator's version is the reference the others are held against.
out=$("$sim" --version 2>&1)
version=${out#tavolix-sim }
check "tavolix-sim --version names a version X.Y.Z ('$out')" grep -Eqx '[0-9]+\.[0-9]+\.[0-9]+' <<<"$version"
IFS=. read -r major minor patch <<<"$version"
letters=abcdefghijklmnopqrstuvwxyz
title="$major.$minor"
if [ "${patch:-0}" -gt 0 ] 2>/dev/null; then
  title+=" ${letters:patch-1:1}"
fi

# Without any display: the version needs none.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tavolix" --version 2>&1)
status=$?
check "tavolix --version: status 0 (status $status)" [ "$status" = 0 ]
check "tavolix --version: 'tavolix $version (Vers. $title)' ('$out')" [ "$out" = "tavolix $version (Vers. $title)" ]

# The options, also without a display, instead of the window.
for option in --help -h; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tavolix" "$option" 2>&1)
  status=$?
  check "tavolix $option: status 0 (status $status)" [ "$status" = 0 ]
  check "tavolix $option: the usage ('${out%%$'\n'*}')" \
    grep -q '^Aufruf: tavolix \[--help\] \[--version\] \[--sheet N|last DATEI.pdf\]$' <<<"$out"
done

# An option the window does not know is refused with the usage, as Qt's own
# (-platform) still work; a stray word too.
for bogus in --bogus -x evening.txt; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/nonexistent/tavolix-test \
    "$tavolix" -platform offscreen "$bogus" 2>&1)
  status=$?
  check "tavolix $bogus: status 2 (status $status)" [ "$status" = 2 ]
  check "tavolix $bogus: named ('${out%%$'\n'*}')" grep -qx "tavolix: unbekannte Angabe „$bogus“" <<<"$out"
  check "tavolix $bogus: the usage" grep -q '^Aufruf: tavolix ' <<<"$out"
done

# The sheet needs no display either: with no evening recorded it says so.
empty=$(mktemp -d)
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$empty" XDG_CONFIG_HOME="$empty" \
  "$tavolix" --sheet last "$empty/sheet.pdf" 2>&1)
status=$?
check "tavolix --sheet without evenings: status 1 (status $status)" [ "$status" = 1 ]
check "tavolix --sheet without evenings: says so ('$out')" grep -q "^tavolix: In „.*“ ist noch kein Abend aufgezeichnet\.$" <<<"$out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$empty" XDG_CONFIG_HOME="$empty" \
  "$tavolix" --sheet x "$empty/sheet.pdf" 2>&1)
status=$?
check "tavolix --sheet x: status 2 (status $status)" [ "$status" = 2 ]
check "tavolix --sheet x: says so ('$out')" grep -qx "tavolix: --sheet: „x“ ist kein Abend (eine Nummer ab 1 oder last)" <<<"$out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tavolix" --sheet 2>&1)
check "tavolix --sheet alone: status 2, in German ('$out')" grep -q "^tavolix: --sheet braucht einen Abend" <<<"$out"
rm -rf "$empty"

metainfo=("$build"/packaging/*.metainfo.xml)
check "metainfo: one release, $version" \
  [ "$(grep -o '<release version="[^"]*"' "${metainfo[0]}" 2>/dev/null)" = "<release version=\"$version\"" ]
check "Debian package version $version" grep -qx "set(CPACK_PACKAGE_VERSION \"$version\")" "$build/CPackConfig.cmake"
for page in tavolix.1 tavolix-sim.1; do
  check "man page $page: Tavolix $version" grep -q "^\.TH .*\"Tavolix $version\"" "$build/packaging/$page"
done

if [ "$failures" -ne 0 ]; then
  echo "version_test: $failures check(s) failed" >&2
  exit 1
fi
echo "version_test: all checks passed"
