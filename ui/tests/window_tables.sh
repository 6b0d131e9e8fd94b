#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Several tables with the real program under Xvfb and openbox:
#  - three tables ("Datei" -> "7. Neuer Tisch" by Ctrl+N), a few numbers
#    typed into each, and a screenshot of each;
#  - kill -9, a new start, Enter ("Ja") to the one question about the
#    evenings left unfinished: the three windows are back, titled as before,
#    each pixel for pixel its screenshot;
#  - "Beenden" at each table; the program ends with the last;
#  - a new start, "Abende", the evening of table 2 chosen, "Fortsetzen": the
#    new table, which has no coup yet, shows that evening as it ended.
# The screenshots are of the client area (the title bar is the window
# manager's and the table's title is checked by name), with the entry field,
# whose caret blinks, blacked out.
#
# Usage: window_tables.sh TAVOLIX_BINARY [OUTPUT_DIR]
# OUTPUT_DIR keeps the screenshots of a window that differed.
set -euo pipefail

binary=${1:?usage: window_tables.sh TAVOLIX_BINARY [OUTPUT_DIR]}
outdir=${2:-}
caption='Tavolix Vers. 1.1 c'

. "$(dirname "$0")/../../tools/x_session.sh"
require_tools window_tables Xvfb openbox xdotool xwininfo import convert compare md5sum
open_scratch
start_x_session window_tables || exit 1
start_checks window_tables

# The title of table $1.
title() {
  if [ "$1" = 1 ]; then echo "$caption"; else echo "Tisch $1 – $caption"; fi
}
# Visible windows whose title is a table's.
table_count() {
  xdotool search --onlyvisible --name "^(Tisch [0-9]+ – )?${caption}\$" 2>/dev/null | wc -l
}
# The client area of window $1 as an image in format $2, the entry field
# blacked out.
client_image() {
  local x y w h
  read -r x y w h <<<"$(client_geometry "$1")"
  screen_image "${w}x${h}+${x}+${y}" 0 0 "$2"
}
client_print() {
  client_image "$1" rgb | md5sum
}
# Waits until window $1 stays the same for a moment.
settle() {
  settle_on client_print "$1"
}
activate() {
  activate_window "$1"
  settle "$1"
}
# Types the numbers $2... into table window $1, each confirmed with Enter
# and waited for.
play() {
  local wid=$1 n before
  shift
  activate "$wid"
  for n in "$@"; do
    before=$(client_print "$wid")
    xdotool type --delay 20 "$n"
    xdotool key Return
    wait_until_changed "$before" 100 client_print "$wid" || true
    settle "$wid"
  done
}
# Compares window $1 with the screenshot $2; $3 names it.
compare_with() {
  local wid=$1 shot=$2 label=$3
  activate "$wid"
  client_image "$wid" png >"$work/now.png"
  compare_shots "$shot" "$work/now.png" "$label" "$label differs from its screenshot"
}
# "Datei" -> the item $2 keys down, or up with a negative count, at window $1.
menu_item() {
  local wid=$1 steps=$2 before keys=()
  activate "$wid"
  before=$(client_print "$wid")
  xdotool mousemove --window "$wid" 14 9 click 1
  wait_until_changed "$before" 50 client_print "$wid" || true
  if [ "$steps" -lt 0 ]; then
    for _ in $(seq $((-steps))); do keys+=(Up); done
  else
    for _ in $(seq "$steps"); do keys+=(Down); done
  fi
  xdotool key "${keys[@]}" Return
}

# --- Three tables, played and screenshot, then the crash. -------------------
launch "$binary"
wid[1]=$(wait_for_window "^$(title 1)\$")
[ -n "${wid[1]}" ] || abort "the window did not appear"
for n in 2 3; do
  activate "${wid[1]}"
  xdotool key ctrl+n
  wid[n]=$(wait_for_window "^$(title "$n")\$")
  [ -n "${wid[n]}" ] || abort "Ctrl+N: no window \"$(title "$n")\""
done
play "${wid[1]}" 5 17 32 0
play "${wid[2]}" 12 12 3 35 19
play "${wid[3]}" 8 23 5 34
for n in 1 2 3; do
  activate "${wid[n]}"
  client_image "${wid[n]}" png >"$work/table-$n.png"
done

kill -9 "$app"
wait "$app" 2>/dev/null || true
for _ in $(seq 100); do
  [ "$(table_count)" = 0 ] && break
  sleep 0.1
done

# --- The new start: one question, three windows as they were. ---------------
launch "$binary"
box=$(wait_for_window '^Tavolix$')
[ -n "$box" ] || abort "after the crash: no question whether to go on with the evenings"
activate_window "$box"
xdotool key Return
for n in 1 2 3; do
  wid[n]=$(wait_for_window "^$(title "$n")\$")
  [ -n "${wid[n]}" ] || abort "after the crash: no window \"$(title "$n")\""
done
[ "$(table_count)" = 3 ] || fail "after the crash: $(table_count) tables instead of 3"
for n in 1 2 3; do
  compare_with "${wid[n]}" "$work/table-$n.png" "table-$n"
done

# --- "Beenden" at each: the program ends with the last. ---------------------
# While other tables are open, the quit confirmation names its table; so
# does table 3's when it is left alone, as its window's title does.
for n in 1 2 3; do
  menu_item "${wid[n]}" -1  # the last item, "Beenden"
  question="^Beenden\\? – Tisch $n\$"
  [ -n "$(wait_for_window "$question")" ] || abort "table $n: no quit confirmation $question after Datei -> Beenden"
  xdotool key Return
  wait_for_window_gone "^$(title "$n")\$" || true
done
wait_for_exit "$app"
[ "$status" = 0 ] || fail "after \"Beenden\" at the last table: status $status"

# --- "Abende", the evening of table 2, "Fortsetzen". -------------------------
launch "$binary"
table=$(wait_for_window "^$(title 1)\$")
[ -n "$table" ] || abort "the window did not appear at the third start"
# "4. Abende": three down, as "2. Letzte Eingabe zurücknehmen" is greyed out
# without anything to take back, and the keys pass over it.
menu_item "$table" 3
list=$(wait_for_window '^Tavolix – Abende$')
[ -n "$list" ] || abort "no window \"Tavolix – Abende\""
empty=$(client_print "$table")
activate "$list"
read -r _ _ list_w list_h <<<"$(client_geometry "$list")"
# Newest first: this start's own evening, then those of tables 3, 2 and 1.
xdotool mousemove --window "$list" $((list_w / 2)) 60 click 1
xdotool key ctrl+Home Down Down
sleep 0.3
xdotool mousemove --window "$list" 40 $((list_h - 22)) click 1  # "Fortsetzen", first of the buttons
wait_until_changed "$empty" 100 client_print "$table" || true
compare_with "$table" "$work/table-2.png" "continued"
[ "$(table_count)" = 1 ] || fail "\"Fortsetzen\" into the empty table: $(table_count) tables"

menu_item "$table" -1
[ -n "$(wait_for_window '^Beenden\?$')" ] || abort "no quit confirmation after continuing"
xdotool key Return
wait_for_exit "$app"
[ "$status" = 0 ] || fail "after \"Beenden\" of the continued evening: status $status"

end_checks
