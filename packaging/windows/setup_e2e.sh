#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The setup program for Windows as a player meets it, under Wine on a private
# X server (Xvfb with openbox): installed silently into a fresh Wine prefix,
# the installed window played with xdotool (the worked example 1, 2, 3, 4, 5,
# 7, 3, 8), a second program beside it at "Tisch 2", killed, started again
# and the evening taken up with "Ja", closed;
# the installed tavolix-sim.exe then replays the evening from the journal.
# Neither the setup program nor the uninstaller (silent, through the
# registered QuietUninstallString, or asking) touches a running Tavolix.
# Then the end of the Windows session (wineboot --end-session) ends a second
# evening normally, and the uninstaller, asking and silent, removes the
# programs and keeps the evenings, as its pages say.
#
# Usage: setup_e2e.sh SETUP_EXE OUTPUT_DIR PROBE_EXE
# PROBE_EXE is the Windows build's setup_probe.exe (packaging/windows/
# setup_probe.cpp): it reads the pages' texts and runs the registered silent
# uninstall. Leaves OUTPUT_DIR/window.png, the installed window after the
# worked example, and OUTPUT_DIR/uninstall.png, the uninstaller's first page.
set -euo pipefail

usage="usage: setup_e2e.sh SETUP_EXE OUTPUT_DIR PROBE_EXE"
setup=${1:?$usage}
outdir=${2:?$usage}
probe=${3:?$usage}
setup=$(realpath "$setup")
probe=$(realpath "$probe")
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
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavolix'
uninstall_title='^Deinstallation von Tavolix$'
# The texts of the windows titled "Deinstallation von Tavolix", one a line.
uninstaller_texts() { wine_run "$probe" texts "Deinstallation von Tavolix"; }
# Waits (at most 30 s) until an uninstaller's window shows the text $1.
wait_for_uninstaller_text() {
  for _ in $(seq 100); do
    uninstaller_texts | grep -qF -- "$1" && return 0
    sleep 0.2
  done
  return 1
}
# Whether the uninstall entry is registered (read whole first: grep -q
# ending early would fail the pipe).
uninstall_entry() {
  local entry
  entry=$(wine_run reg query "$uninstall_key" /v DisplayName)
  grep -q Tavolix <<<"$entry"
}
# What an uninstall leaves when it removes nothing: the programs, the
# start-menu entry and the uninstall entry; empty when all are there.
missing_of_install() {
  local file
  for file in tavolix.exe tavolix-sim.exe LIZENZ.txt Deinstallieren.exe; do
    [ -s "$program_folder/$file" ] || echo "$file"
  done
  [ -s "$start_menu/Tavolix.lnk" ] || echo "Tavolix.lnk"
  uninstall_entry || echo "the uninstall entry"
}
# What an uninstall left of the programs, the entry and the uninstall
# entry; empty when all are gone.
left_of_install() {
  [ -e "$program_folder" ] && echo "$program_folder: $(ls "$program_folder" | tr '\n' ' ')"
  [ -e "$start_menu/Tavolix.lnk" ] && echo "Tavolix.lnk"
  uninstall_entry && echo "the uninstall entry"
  return 0
}
# The evenings as Windows names their folder, as the uninstaller's pages
# should name it.
data_folder_shown='C:\users\'"$USER"'\AppData\Local\Tavolix'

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

# --- A running Tavolix: the uninstaller removes nothing. -----------------------
# The registered silent form runs in place ("_?="), so that its status
# reaches its caller: 3, as the setup program's.
# The probe says the command line it runs first (reg's output is not UTF-8).
status=0
ran=$(wine "$probe" quiet-uninstall 2>/dev/null) || status=$?
quiet=$(head -n1 <<<"$ran" | tr -d '\r')
expected_quiet="\"${data_folder_shown%\\Tavolix}\\Programs\\Tavolix\\Deinstallieren.exe\" /S _?=${data_folder_shown%\\Tavolix}\\Programs\\Tavolix"
if [ "$quiet" = "$expected_quiet" ]; then
  pass "QuietUninstallString: $quiet"
else
  fail "QuietUninstallString is \"$quiet\", not \"$expected_quiet\""
fi
if [ "$status" -eq 3 ]; then
  pass "the registered silent uninstall while tavolix.exe runs: refused with status 3"
else
  fail "the registered silent uninstall while tavolix.exe runs ended with status $status, not 3"
fi
missing=$(missing_of_install)
[ -z "$missing" ] || fail "the silent uninstall while tavolix.exe runs removed: $(tr '\n' ' ' <<<"$missing")"
launch wine "$program_folder/Deinstallieren.exe"
if wait_for_uninstaller_text "Tavolix läuft noch"; then
  pass "the uninstaller while tavolix.exe runs: asks to end Tavolix first"
  box=$(wait_for_window "$uninstall_title")
  activate_window "$box"
  xdotool key Escape  # "Abbrechen"
  wait_for_window_gone "$uninstall_title" || fail "the uninstaller's question stays after \"Abbrechen\""
else
  fail "the uninstaller while tavolix.exe runs: no question ($(uninstaller_texts | tr '\n' ' '))"
fi
missing=$(missing_of_install)
[ -z "$missing" ] || fail "the uninstaller while tavolix.exe runs removed: $(tr '\n' ' ' <<<"$missing")"

activate_window "$wid"
xdotool mousemove --window "$wid" 84 36 click 1
settle

read -r fx fy fw fh <<<"$(frame_geometry "$wid")"
import -window root "$work/root.png"
convert "$work/root.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$outdir/window.png"
echo "screenshot: $outdir/window.png"

# --- A second program on the same evenings (the zip's beside the installed --------
# one, say) plays at a table of its own: "Tisch 2".
launch wine "$program_folder/tavolix.exe"
second=$(wait_for_window "^Tisch 2 – ${caption#^}")
if [ -n "$second" ]; then
  pass "a second tavolix.exe beside the first plays at \"$(xdotool getwindowname "$second")\""
  activate_window "$second"
  xdotool key alt+F4
  wait_for_window_gone "^Tisch 2 – ${caption#^}" || fail "the second program's window stays after Alt+F4"
else
  fail "a second tavolix.exe shows no \"Tisch 2\": $(xdotool search --onlyvisible --name "${caption#^}" getwindowname %@ 2>/dev/null | tr '\n' ';')"
fi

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

# --- The uninstaller's pages: the evenings stay, and where they are. ----------
launch wine "$program_folder/Deinstallieren.exe"
if wait_for_uninstaller_text "Ihre Abende bleiben erhalten: Sie liegen in $data_folder_shown und werden nicht gelöscht."; then
  pass "the uninstaller's first page: the evenings stay in $data_folder_shown"
else
  fail "the uninstaller's first page does not say that the evenings stay: $(uninstaller_texts | tr '\n' ' ')"
fi
page=$(wait_for_window "$uninstall_title")
[ -n "$page" ] || abort "the uninstaller's window did not appear"
whole_screen() { import -window root rgb:- | md5sum; }
settle_on whole_screen
read -r fx fy fw fh <<<"$(frame_geometry "$page")"
import -window root "$work/root.png"
convert "$work/root.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$outdir/uninstall.png"
echo "screenshot: $outdir/uninstall.png"

# Tavolix started while the page is open: "Deinstallieren" asks to end it
# first, and "Abbrechen" there removes nothing.
start_program
wait_for_table
activate_window "$page"
xdotool key Return  # "Deinstallieren", the default
if wait_for_uninstaller_text "Tavolix läuft noch"; then
  pass "\"Deinstallieren\" after Tavolix was started: asks to end Tavolix first"
  box=$(xdotool search --onlyvisible --name "$uninstall_title" 2>/dev/null | grep -vx "$page" | head -n1 || true)
  [ -n "$box" ] && activate_window "$box"
  xdotool key Escape  # "Abbrechen"
  wait_for_uninstaller_text "Abbruch der Deinstallation" || fail "the uninstaller did not stop after \"Abbrechen\""
else
  fail "\"Deinstallieren\" after Tavolix was started: no question ($(uninstaller_texts | tr '\n' ' '))"
fi
missing=$(missing_of_install)
[ -z "$missing" ] || fail "the uninstaller stopped for a running Tavolix removed: $(tr '\n' ' ' <<<"$missing")"
activate_window "$page"
xdotool key Return  # "Schließen"
wait_for_window_gone "$uninstall_title" || fail "the stopped uninstaller's window stays after \"Schließen\""
wid=$(wait_for_window "$caption")
activate_window "$wid"
xdotool key alt+F4
wait_for_no_program || abort "tavolix.exe still runs after its window was closed"

# --- The uninstaller, asking, removes the programs and keeps the evenings. -------
launch wine "$program_folder/Deinstallieren.exe"
wait_for_uninstaller_text "Ihre Abende bleiben erhalten" || abort "the uninstaller's first page did not appear"
page=$(wait_for_window "$uninstall_title")
activate_window "$page"
xdotool key Return  # "Deinstallieren"
if wait_for_uninstaller_text "Tavolix ist entfernt. Ihre Abende sind erhalten ($data_folder_shown)."; then
  pass "the uninstaller's last page: Tavolix removed, the evenings kept in $data_folder_shown"
else
  fail "the uninstaller's last page does not say that the evenings stay: $(uninstaller_texts | tr '\n' ' ')"
fi
activate_window "$page"
xdotool key Return  # "Schließen"
wait_for_window_gone "$uninstall_title" || fail "the uninstaller's window stays after \"Schließen\""
left=$(left_of_install)
if [ -n "$left" ]; then
  fail "the uninstaller left: $(tr '\n' ' ' <<<"$left")"
elif ! [ -s "$data_folder/evenings.sqlite3" ]; then
  fail "the uninstaller took the evenings ($data_folder)"
else
  pass "uninstalled, asking: programs, start-menu entry and uninstall entry gone, the evenings kept"
fi

# --- The registered silent uninstall removes everything before it returns, ---------
# but for its own file, which a copy of it removes once it has ended.
wine "$setup" /S >/dev/null 2>&1 || fail "the second silent install ended with status $?"
missing=$(missing_of_install)
[ -z "$missing" ] || abort "the second silent install left out: $(tr '\n' ' ' <<<"$missing")"
status=0
wine "$probe" quiet-uninstall >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the registered silent uninstall ended with status $status"
left=$(ls "$program_folder" 2>/dev/null | grep -vx Deinstallieren.exe || true)
[ -z "$left" ] || fail "the silent uninstall had not removed when it returned: $(tr '\n' ' ' <<<"$left")"
for _ in $(seq 100); do
  [ -e "$program_folder" ] || break
  sleep 0.1
done
left=$(left_of_install)
if [ -n "$left" ]; then
  fail "the silent uninstall left: $(tr '\n' ' ' <<<"$left")"
elif ! [ -s "$data_folder/evenings.sqlite3" ]; then
  fail "the silent uninstall took the evenings ($data_folder)"
else
  pass "uninstalled silently (status 0): programs, start-menu entry and uninstall entry gone, the evenings kept"
fi

end_checks "$outdir/window.png"
