#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root and checks what a player gets from it: the declared dependencies, the
# menu entry, the metainfo, the licence, the icon, the man pages, and both
# programs run from the unpacked files (the window under its own Xvfb and
# openbox, and once without any display).
#
# Usage: package_test.sh BUILD_DIR PACKAGING_DIR VERSION
set -uo pipefail

build=${1:?usage: package_test.sh BUILD_DIR PACKAGING_DIR VERSION}
packaging=${2:?usage: package_test.sh BUILD_DIR PACKAGING_DIR VERSION}
version=${3:?usage: package_test.sh BUILD_DIR PACKAGING_DIR VERSION}
icon_sizes=(16 24 32 48 64 128 256)

. "$(dirname "$0")/../tools/x_session.sh"
require_tools package_test cpack dpkg-deb dpkg-shlibdeps readelf desktop-file-validate appstreamcli groff man \
  rsvg-convert compare identify convert Xvfb openbox xdotool xprop
open_scratch

failures=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then echo "ok: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

# Images $1 and $2 have the same size and pixels (to rounding).
same_image() {
  [ -s "$1" ] && [ -s "$2" ] && [ "$(compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1)" = 0 ]
}

# --- The package. -------------------------------------------------------------
if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  echo "package_test: cpack failed:" >&2
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package_test: expected one .deb, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"
check "package name and version" [ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "tavolix $version-1" ]
check "file name" [ "$(basename "$deb")" = "tavolix_${version}-1_$(dpkg --print-architecture).deb" ]
# The README's lines that install the package name the one just built,
# whatever the version: in the folder cpack wrote into, the pattern of
# "rm -f" (packages of earlier builds) and that of "apt-get install" each
# match that file alone.
readme_names_the_package() {
  local prefix=$1 line matches=()
  line=$(grep -m1 "^$prefix" "$packaging/../README.md") || return 1
  readarray -t matches < <(compgen -G "$work/out/${line#"$prefix"}")
  [ "${#matches[@]}" -eq 1 ] && [ "${matches[0]}" = "$deb" ]
}
check "README: rm -f names the package built" readme_names_the_package 'rm -f build-release/'
check "README: apt-get install names the package built" readme_names_the_package 'sudo apt-get install ./build-release/'
check "every file under /usr" [ -z "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/\|^\./$')" ]

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line.
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$')
declares() { grep -qx "$1" <<<"$depends_names"; }
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation qt6-translations-l10n; do
  check "Depends names $package" declares "$package"
done

root=$work/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin
share=$root/usr/share

# Every library a program loads directly comes from a declared package, and
# no program looks for libraries in the build tree.
for program in tavolix tavolix-sim; do
  check "$program installed and executable" [ -x "$bin/$program" ]
  check "$program: no RPATH or RUNPATH" [ -z "$(readelf -d "$bin/$program" | grep -E 'RPATH|RUNPATH')" ]
  check "$program: every library found" [ -z "$(ldd "$bin/$program" | grep 'not found')" ]
  for library in $(readelf -d "$bin/$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64|x32|64bit/ {print $NF; exit}')
    [ -n "$path" ] || path=$(ldconfig -p | awk -v lib="$library" '$1 == lib {print $NF; exit}')
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1)
    check "$program: $library comes from a declared package (${owner:-no package})" declares "${owner:-?}"
  done
done

# --- The menu entry. ----------------------------------------------------------
desktops=("$share"/applications/*.desktop)
if [ "${#desktops[@]}" -ne 1 ] || [ ! -f "${desktops[0]}" ]; then
  echo "package_test: expected one desktop entry, found: ${desktops[*]}" >&2
  exit 1
fi
desktop=${desktops[0]}
app_id=$(basename "$desktop" .desktop)
entry() { sed -n "s/^$1=//p" "$desktop"; }
check "desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
check "desktop entry: name" [ "$(entry Name)" = Tavolix ]
check "desktop entry: German comment" grep -q 'Gesetz' <<<"$(entry Comment)"
check "desktop entry: category Game" grep -qx 'Categories=\(.*;\)\?Game;.*' "$desktop"
check "desktop entry: Exec is an installed program" [ -x "$bin/$(entry Exec | cut -d' ' -f1)" ]
icon=$(entry Icon)

# --- The metainfo. ------------------------------------------------------------
metainfo=$share/metainfo/$app_id.metainfo.xml
check "metainfo named after the desktop entry" [ -f "$metainfo" ]
check "metainfo passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
# Also checks that the metainfo's launchable finds the desktop entry.
check "installed tree passes appstreamcli validate-tree" appstreamcli validate-tree --no-net "$root"
check "metainfo: release $version" grep -q "<release version=\"$version\"" "$metainfo"
check "metainfo: licence GPL-3.0-or-later" grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"

# --- The licence. -------------------------------------------------------------
copyright=$share/doc/tavolix/copyright
check "copyright file installed" [ -s "$copyright" ]
check "copyright: machine-readable format 1.0" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "copyright: Files: * under GPL-3+" grep -Pzq '(?m)^Files: \*\n(\S.*\n)*License: GPL-3\+\n' "$copyright"
check "copyright: the GPL-3+ text names /usr/share/common-licenses/GPL-3" \
  grep -Pzq '(?m)^License: GPL-3\+\n( .*\n)*.*"/usr/share/common-licenses/GPL-3"' "$copyright"

# --- The icon. ----------------------------------------------------------------
check "icon: scalable drawing" [ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ]
render=$work/render
"$packaging/icons/render.sh" "$render"
for size in "${icon_sizes[@]}"; do
  png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  check "icon: ${size} px is ${size}x${size} with transparency" \
    grep -Eqx "${size}x${size} (True|Blend)" <<<"$(identify -format '%wx%h %A' "$png" 2>/dev/null)"
  # The committed PNG sizes are the drawings as they are now.
  check "icon: ${size} px rendered from the current drawing" \
    same_image "$png" "$render/${size}x${size}/apps/tavolix.png"
done
check "icon: the Windows icon made from the current PNG sizes" cmp -s "$packaging/icons/tavolix.ico" "$work/tavolix.ico"

# --- The man pages. -----------------------------------------------------------
for program in tavolix tavolix-sim; do
  page=$share/man/man1/$program.1.gz
  check "man page of $program" [ -s "$page" ]
  check "man page of $program: groff has no warnings" \
    [ -z "$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)" ]
  check "man page of $program: man shows it with version $version" \
    grep -q "Tavolix $version" <<<"$(MANWIDTH=80 man -l "$page" 2>/dev/null)"
  check "man page of $program: licence GPL-3.0-or-later" grep -q 'GPL-3.0-or-later' <<<"$(zcat "$page")"
done
man_text=$(MANWIDTH=80 man -l "$share/man/man1/tavolix-sim.1.gz" 2>/dev/null)
# And in German beside them.
for program in tavolix tavolix-sim; do
  page=$share/man/de/man1/$program.1.gz
  check "German man page of $program" [ -s "$page" ]
  check "German man page of $program: groff has no warnings" \
    [ -z "$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)" ]
  check "German man page of $program: in German, version $version" \
    grep -q "^\.TH .*\"Tavolix $version\" \"Benutzerbefehle\"$" <<<"$(zcat "$page")"
  check "German man page of $program: the same options as the English" \
    [ "$(zcat "$page" | grep -o -- '\\-\\-[a-z][a-z\\-]*' | sort -u)" = \
      "$(zcat "$share/man/man1/$program.1.gz" | grep -o -- '\\-\\-[a-z][a-z\\-]*' | sort -u)" ]
done

# --- tavolix-sim from the installed files. ------------------------------------
sim=$bin/tavolix-sim
help=$(LC_ALL=C "$sim" --help 2>&1)
check "tavolix-sim --help: status 0" [ $? -eq 0 ]
check "tavolix-sim --help: usage" grep -q '^Usage: tavolix-sim' <<<"$help"
# Every option the program knows is in its man page.
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  check "man page of tavolix-sim names $option" grep -q -- "$option" <<<"$man_text"
done
out=$("$sim" --version 2>&1)
check "tavolix-sim --version: status 0" [ $? -eq 0 ]
check "tavolix-sim --version: 'tavolix-sim $version'" [ "$out" = "tavolix-sim $version" ]
out=$(printf '1, 2, 3, 4, 5, 7, 3, 8\n' | "$sim" - 2>&1)
check "tavolix-sim plays from standard input" grep -Eq '^Net result: +\+25$' <<<"$out"

# --- The window's version, also without any display. ---------------------------
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/tavolix" --version 2>&1)
check "tavolix --version: status 0" [ $? -eq 0 ]
check "tavolix --version: 'tavolix $version (Vers. …)' ($out)" grep -Eqx "tavolix $version \(Vers\. [0-9]+\.[0-9]+( [a-z])?\)" <<<"$out"

# --- The window without any display. -----------------------------------------
not() { ! "$@"; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$bin/tavolix" </dev/null 2>&1)
status=$?
check "no display: status 1 (status $status)" [ "$status" = 1 ]
check "no display: says a desktop is needed ($out)" grep -q 'braucht eine Arbeitsfläche' <<<"$out"
# The source tree's scripts are not installed.
check "no display: points to no script of the source tree" not grep -q 'tools/' <<<"$out"

# --- The window from the installed files. --------------------------------------
start_x_session package_test || exit 1

# The 32 px image of window $1's _NET_WM_ICON as an image file $2 (empty when
# the window has no icon of that size).
window_icon_32() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n' |
    awk 'BEGIN { n = 0; state = "width" }
         state == "width" { w = $1; state = "height"; next }
         state == "height" { h = $1; left = w * h; state = (w == 32 && h == 32) ? "take" : "skip";
                             if (state == "take") print "# ImageMagick pixel enumeration: 32,32,255,srgba"; next }
         { v = $1 + 0
           if (state == "take") printf "%d,%d: (%d,%d,%d,%d)\n", n % 32, int(n / 32), int(v / 65536) % 256,
                                        int(v / 256) % 256, v % 256, int(v / 16777216)
           n++
           if (--left == 0) { state = "width"; if (n == 1024) exit; n = 0 } }' >"$2.txt"
  if [ -s "$2.txt" ]; then convert "txt:$2.txt" "$2"; else : >"$2"; fi
}

# Starts the installed window with XDG_DATA_DIRS=$1, checks its icon, then
# closes it as a user would (Alt+F4) and sees it end with status 0.
run_window() {
  local data_dirs=$1 label=$2 app wid status wm_class
  XDG_DATA_DIRS=$data_dirs "$bin/tavolix" </dev/null >>"$work/tavolix.log" 2>&1 &
  app=$!
  pids+=("$app")
  wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n1)
  check "$label: the window appears" [ -n "$wid" ]
  [ -n "$wid" ] || return
  wm_class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  check "$label: WM_CLASS '$wm_class' is the entry's StartupWMClass" [ "$wm_class" = "$(entry StartupWMClass)" ]
  window_icon_32 "$wid" "$work/window-icon.png"
  check "$label: the window shows the installed icon (32 px)" \
    same_image "$work/window-icon.png" "$share/icons/hicolor/32x32/apps/$icon.png"
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  wait_for_exit "$app"
  check "$label: Alt+F4 ends the program with status 0 (status $status)" [ "$status" = 0 ]
}
# With the unpacked tree among the data folders the icon theme provides the
# icon, as after an install; without it the program's built-in icon shows.
run_window "$share:/usr/local/share:/usr/share" "window, installed icon theme"
run_window "$work/empty-share" "window, built-in icon"
check "window: Qt's German texts found" not grep -q "deutsche Texte" "$work/tavolix.log"

if [ "$failures" -ne 0 ]; then
  echo "package_test: $failures check(s) failed" >&2
  [ -s "$work/tavolix.log" ] && { echo "program output:" >&2; cat "$work/tavolix.log" >&2; }
  exit 1
fi
echo "package_test: all checks passed"
