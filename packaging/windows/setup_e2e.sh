#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The setup program for Windows as a player meets it, under Wine on a private
# X server (Xvfb with openbox): installed silently into a fresh Wine prefix,
# the installed window played with xdotool (the worked example 1, 2, 3, 4, 5,
# 7, 3, 8), killed, started again and the evening taken up with "Ja", closed;
# the installed tavolix-sim.exe then replays the evening from the journal.
# Then the end of the Windows session (wineboot --end-session) ends a second
# evening normally, and the uninstaller removes the programs and keeps the
# evenings.
#
# Usage: setup_e2e.sh SETUP_EXE OUTPUT_DIR
# Leaves OUTPUT_DIR/window.png, the installed window after the worked example.
set -euo pipefail

setup=${1:?usage: setup_e2e.sh SETUP_EXE OUTPUT_DIR}
outdir=${2:?usage: setup_e2e.sh SETUP_EXE OUTPUT_DIR}
setup=$(realpath "$setup")
mkdir -p "$outdir"
outdir=$(realpath "$outdir")
caption='^Tavolix Vers\. [0-9]'

. "$(dirname "$0")/../../tools/x_session.sh"
require_tools setup_e2e wine wineboot wineserver Xvfb openbox xdotool xprop xwininfo import convert
open_scratch
start_checks setup_e2e
pass() { echo "ok: $*"; }

start_x_session setup_e2e || exit 1
# A fresh prefix of its own, ended with the scratch folder. Its Windows user
# is "Jürgen Müller" (Wine names the user folder after $USER): the programs
# are installed to, and the evenings kept in, a folder whose name has
# umlauts and a space, as on many players' machines.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
export LC_ALL=C.UTF-8 USER="Jürgen Müller" LOGNAME="Jürgen Müller"
trap 'wineserver -k 2>/dev/null || true; close_scratch' EXIT
wineboot --init >/dev/null 2>&1
user_folder=$WINEPREFIX/drive_c/users/$USER
[ -d "$user_folder" ] || abort "Wine made no user folder \"$USER\": $(ls "$WINEPREFIX/drive_c/users")"
program_folder=$user_folder/AppData/Local/Programs/Tavolix
data_folder=$user_folder/AppData/Local/Tavolix
start_menu=$user_folder/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs

# Runs a command of the prefix, its output without Windows' line ends.
wine_run() { wine "$@" 2>/dev/null | tr -d '\r'; }

# --- The silent install, for the current user. ----------------------------------
wine "$setup" /S >/dev/null 2>&1 || fail "the silent install ended with status $?"
for file in tavolix.exe tavolix-sim.exe LIZENZ.txt Deinstallieren.exe; do
  [ -s "$program_folder/$file" ] || fail "not installed: $file"
done
[ -s "$start_menu/Tavolix.lnk" ] || fail "no start-menu entry \"Tavolix\""
if wine_run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavolix' /v DisplayName \
  | grep -q 'Tavolix'; then
  pass "installed for the current user, with a start-menu entry and an uninstall entry"
else
  fail "no uninstall entry for Tavolix under HKCU"
fi
[ "$failures" -eq 0 ] || end_checks

# --- The installed window. ---------------------------------------------------------
start_program() {
  launch wine "$program_folder/tavolix.exe"
}
wait_for_table() {
  wid=$(wait_for_window "$caption")
  [ -n "$wid" ] || abort "the window of the installed tavolix.exe did not appear"
  activate_window "$wid"
  read -r client_x client_y _ _ <<<"$(client_geometry "$wid")"
  settle
  # Into the entry field, as a player would: the window manager does not
  # always hand a Wine window the keyboard when it appears.
  xdotool mousemove --window "$wid" 84 36 click 1
  settle
}
# A fingerprint of the screen without the entry field, whose caret blinks.
grab() { screen_image "" "$client_x" "$client_y" rgb | md5sum; }
settle() { settle_on grab; }
play() {
  local before
  before=$(grab)
  xdotool type --delay 30 "$1"
  xdotool key Return
  wait_until_changed "$before" 100 grab || fail "the window did not change after $1"
  settle
}
# Waits (at most 30 s: Wine ends a program slowly) until no tavolix.exe runs.
wait_for_no_program() {
  for _ in $(seq 300); do
    wine_run tasklist 2>/dev/null | grep -qi '^tavolix.exe' || return 0
    sleep 0.1
  done
  return 1
}

start_program
wait_for_table
pass "the installed window is shown: $(xdotool getwindowname "$wid")"
for number in 1 2 3 4 5 7 3 8; do
  play "$number"
done
# --- A running Tavolix: the setup program neither replaces nor removes it. --------
# Silently it ends with status 3; otherwise it asks to end Tavolix first.
status=0
wine "$setup" /S >/dev/null 2>&1 || status=$?
if [ "$status" -eq 3 ]; then
  pass "setup /S while tavolix.exe runs: refused with status 3"
else
  fail "setup /S while tavolix.exe runs ended with status $status, not 3"
fi
launch wine "$setup"
setup_pid=$app
box=$(wait_for_window '^Installation von Tavolix$')
if [ -n "$box" ]; then
  pass "setup while tavolix.exe runs: asks to end Tavolix first (\"$(xdotool getwindowname "$box")\")"
  activate_window "$box"
  xdotool key Escape  # "Abbrechen"
  wait_for_exit "$setup_pid"
  [ "$status" != running ] || fail "the setup program still runs after \"Abbrechen\""
else
  fail "setup while tavolix.exe runs: no question"
fi
[ -s "$program_folder/tavolix.exe" ] || fail "the setup program touched the running program"
activate_window "$wid"
xdotool mousemove --window "$wid" 84 36 click 1
settle

read -r fx fy fw fh <<<"$(frame_geometry "$wid")"
import -window root "$work/root.png"
convert "$work/root.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$outdir/window.png"
echo "screenshot: $outdir/window.png"

# --- Killed, started again: "Ja" takes the evening up. ------------------------------
wine_run taskkill /F /IM tavolix.exe >/dev/null || true
wait_for_no_program || abort "tavolix.exe still runs after taskkill /F"
start_program
question=$(wait_for_window '^Tavolix$')
if [ -n "$question" ]; then
  pass "after the kill the next start asks whether to go on"
  activate_window "$question"
  xdotool key Return  # "Ja", the default
else
  fail "no question whether to go on after the kill"
fi
wait_for_table
# The close box ends the evening as "Beenden" does (openbox closes on Alt+F4).
wid=$(wait_for_window "$caption")
activate_window "$wid"
xdotool key alt+F4
wait_for_no_program || abort "tavolix.exe still runs after its window was closed"

# --- The installed tavolix-sim.exe replays the evening from the journal. ------------
replay=$(wine_run "$program_folder/tavolix-sim.exe" --evening last --csv - | cut -d, -f2,6)
expected=$(printf '%s\n' number,balance 1,1000 2,1000 3,1000 4,1000 5,1000 7,995 3,1025 8,1025)
if [ "$replay" = "$expected" ]; then
  pass "tavolix-sim.exe --evening last --csv -: the numbers and balances of the worked example"
else
  fail "tavolix-sim.exe --evening last --csv - gave numbers and balances: $(tr '\n' ' ' <<<"$replay")"
fi
listing=$(wine_run "$program_folder/tavolix-sim.exe" --evenings --json | tr -d '\n')
grep -q '"status": *"ended"' <<<"${listing%%\}*}" || fail "the evening was not ended: $listing"

# --- The end of the Windows session ends the evening normally. ------------------
start_program
wait_for_table
play 17
# "3. Statistik" and "6. Simulation" from the menu leave the keyboard at
# the table under Windows too: the number typed right after is played.
for entry in 3:'Statistik$' 6:'^Simulation$'; do
  downs=${entry%%:*} pattern=${entry#*:}
  before=$(grab)
  xdotool mousemove --window "$wid" 14 9 click 1  # "Datei" in the menu bar
  wait_until_changed "$before" 100 grab || true
  for _ in $(seq "$downs"); do xdotool key Down; done
  xdotool key Return
  [ -n "$(wait_for_window "$pattern")" ] || fail "the window \"$pattern\" did not open from the menu"
  settle
  # Typed at once; the journal tells whether the table played it (the new
  # window may cover the table, and the window manager may still draw the
  # new window as the active one while Windows has given the keyboard back).
  number=$((17 + downs))
  xdotool type --delay 30 "$number"
  xdotool key Return
  last=""
  for _ in $(seq 30); do
    last=$(wine_run "$program_folder/tavolix-sim.exe" --evening last --csv - | tail -n1 | cut -d, -f2)
    [ "$last" = "$number" ] && break
    sleep 0.2
  done
  if [ "$last" = "$number" ]; then
    pass "\"$pattern\" opened from the menu: $number typed right after is played at the table"
  else
    fail "\"$pattern\" opened from the menu: $number typed right after was not played (last: $last)"
  fi
done
wineboot --end-session >/dev/null 2>&1 || true
if wait_for_no_program; then
  pass "the end of the session ended the program"
else
  fail "tavolix.exe still runs after the end of the session"
  wine_run taskkill /F /IM tavolix.exe >/dev/null || true
fi
listing=$(wine_run "$program_folder/tavolix-sim.exe" --evenings --json | tr -d '\n')
newest=${listing%%\}*}
if grep -q '"status": *"ended"' <<<"$newest" && grep -q '"coups": *3[,}]' <<<"$newest"; then
  pass "the evening of the ended session is ended with its three coups"
else
  fail "after the end of the session: $listing"
fi

# --- The setup window's title, as the player reads it: no blank at its end. --------
launch wine "$setup"
setup_pid=$app
setup_window=$(wait_for_window '^Installation von Tavolix')
if [ -z "$setup_window" ]; then
  fail "the setup window did not appear"
elif [ "$(xdotool getwindowname "$setup_window")" = "Installation von Tavolix" ]; then
  pass "the setup window is titled \"Installation von Tavolix\""
else
  fail "the setup window is titled \"$(xdotool getwindowname "$setup_window")\""
fi
kill "$setup_pid" 2>/dev/null || true
wine_run taskkill /F /IM "$(basename "$setup")" >/dev/null || true
wait_for_window_gone '^Installation von Tavolix' || fail "the setup window stays after it was ended"

# --- The uninstaller removes the programs and keeps the evenings. ---------------------
# The uninstaller runs on as a copy of itself once the one started returns.
wine "$program_folder/Deinstallieren.exe" /S >/dev/null 2>&1 || true
for _ in $(seq 600); do
  [ -e "$program_folder" ] || [ -e "$start_menu/Tavolix.lnk" ] || break
  sleep 0.1
done
if [ -e "$program_folder" ] || [ -e "$start_menu/Tavolix.lnk" ]; then
  fail "the uninstaller left: $(ls "$program_folder" "$start_menu/Tavolix.lnk" 2>&1 | tr '\n' ' ')"
elif ! [ -s "$data_folder/evenings.sqlite3" ]; then
  fail "the uninstaller took the evenings ($data_folder)"
else
  pass "uninstalled: programs and start-menu entry gone, the evenings kept"
fi

end_checks "$outdir/window.png"
