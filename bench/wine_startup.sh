#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows program under Wine with a large journal (a
# benchmark, not a test):
#   bench/wine_startup.sh [WINDOWS BUILD] [LINUX BUILD]
#   (defaults: build-windows and build)
# The Windows build is tools/windows's: it builds tavolix-minimal-window.exe,
# the minimal Qt Widgets program, with the same static Qt, compiler and
# manifest as tavolix.exe. The Linux build writes the journal (tavolix-make-journal, as
# for bench/startup.sh: the SQLite file is the same on both systems) of
# EVENINGS (default 1,000) ended evenings of COUPS (default 300) coups into
# the data folder of a fresh Wine prefix. Then tavolix.exe and the minimal
# program are started alternately, RUNS times each (default 11), on a
# private X server with openbox. A run lasts from just before `wine` is
# started until xdotool finds the program's window mapped. The program is
# then ended by the end of the Windows session (wineboot --end-session),
# where Tavolix ends its evening normally, so no run finds an unfinished
# one; the prefix's own programs are started again before the next run,
# unmeasured, as they run on Windows before a program is started. Prints
# both medians and their ratio; the goal is at most 1.3.
# UNMARKED=1 removes the journal's check mark before every start of
# tavolix.exe, so that each start checks the whole file, as a start after a
# crash does.
set -euo pipefail
windows=$(cd "${1:-build-windows}" && pwd)
linux=$(cd "${2:-build}" && pwd)
tavolix="$windows/ui/tavolix.exe"
minimal="$windows/bench/tavolix-minimal-window.exe"
make_journal="$linux/bench/tavolix-make-journal"
for program in "$tavolix" "$minimal" "$make_journal"; do
  [ -x "$program" ] || { echo "wine_startup.sh: $program is missing (tools/windows; tools/test)" >&2; exit 1; }
done

. "$(dirname "$0")/../tools/x_session.sh"
. "$(dirname "$0")/start_comparison.sh"
require_tools wine_startup.sh wine wineboot wineserver Xvfb openbox xdotool xprop
open_scratch
# The prefix on tmpfs where there is one, as the journal of bench/startup.sh.
data=$work
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  data=$(mktemp -d /dev/shm/tavolix-wine-startup-XXXXXX)
fi
trap 'wineserver -k 2>/dev/null || true; close_scratch; rm -rf "$data"' EXIT
start_x_session wine_startup.sh
# Qt for Windows has none of the Linux platforms.
unset QT_QPA_PLATFORM
export WINEPREFIX=$data/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# The server stays up between the runs, as Windows itself does.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot --init >/dev/null 2>&1
users=$WINEPREFIX/drive_c/users
user=$(find "$users" -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%f\n' | head -n1)
journal="$users/$user/AppData/Local/Tavolix"
mkdir -p "$journal"
write_journal "$journal"

# Microseconds from the start of PROGRAM to its window (title matching
# NAME) mapped.
time_start() {
  local program=$1 name=$2 t0 t1 pid
  before_start "$program"
  t0=$(date +%s%N)
  wine "$program" >/dev/null 2>&1 &
  pid=$!
  wait_mapped "$pid" "$name" "$program"
  t1=$(date +%s%N)
  wineboot --end-session >/dev/null 2>&1 || true
  # (A program that does not end by itself then is ended by Wine.)
  wait_for_exit "$pid" 2>/dev/null
  if [ "$status" = running ]; then
    echo "wine_startup.sh: $program did not end with the session" >&2
    exit 1
  fi
  # The prefix's own programs (its desktop, its services) up again.
  wine cmd /c exit >/dev/null 2>&1 || true
  echo $(((t1 - t0) / 1000))
}

marked=$([ "${UNMARKED:-0}" = 1 ] && echo ", unmarked" || true)
compare_starts "tavolix.exe under Wine, $evenings evenings in the journal$marked" \
  "minimal Qt Widgets program under Wine"
