#!/usr/bin/env bash
# The real program on a real X server: Xvfb with the openbox window manager,
# driven with xdotool as a player would drive it.
#
# Usage: window_e2e.sh TAVOLIX_BINARY OUTPUT_DIR [TAVOLIX_SIM_BINARY]
# Leaves OUTPUT_DIR/window.png, a screenshot of the window after the worked
# example 1, 2, 3, 4, 5, 7, 3, 8. Starts its own X server and window manager
# on a free display and stops them again on every way out.
set -euo pipefail

binary=${1:?usage: window_e2e.sh TAVOLIX_BINARY OUTPUT_DIR [TAVOLIX_SIM_BINARY]}
outdir=${2:?usage: window_e2e.sh TAVOLIX_BINARY OUTPUT_DIR [TAVOLIX_SIM_BINARY]}
sim=${3:-}
caption='Tavolix Vers. 1.1 c'

. "$(dirname "$0")/../../tools/x_session.sh"
require_tools window_e2e Xvfb openbox xdotool xprop xwininfo import convert
mkdir -p "$outdir"
open_scratch
start_checks window_e2e

pass() { echo "ok: $*"; }

# --- Without any display the program says so in one line. ---------------------
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" </dev/null 2>&1)
status=$?
set -e
if [ "$status" -eq 1 ] && [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] && [[ $message == *"keine Anzeige"* ]]; then
  pass "no display: $message"
else
  fail "without a display: status $status, output: $message"
fi

# --- X server and window manager. ------------------------------------------
start_x_session window_e2e || exit 1

# Starts the program; sets $app (its pid) and $wid (its window).
start_program() {
  launch "$binary"
  wid=$(wait_for_window "^${caption}\$")
  if [ -z "$wid" ]; then
    echo "window_e2e: the window did not appear" >&2
    cat "$work/tavolix.log" >&2
    exit 1
  fi
  activate_window "$wid"
}

# Pure red pixels (the red numbers) in a part of the screen.
red_pixels() {
  convert "$1" -crop "$2" +repage -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -format '%[fx:round(mean*w*h)]' info:
}

# A fingerprint of the screen, without the entry field, whose caret blinks.
grab() {
  screen_image "" "$client_x" "$client_y" rgb | md5sum
}
# Waits (at most 10 s) until the screen differs from fingerprint $1, then
# until it stays the same: the program has handled what it was sent.
wait_for_change() {
  wait_until_changed "$1" 100 grab || true
  settle
}
settle() {
  settle_on grab
}

# Waits (at most 10 s) until the window manager has framed the window and
# the program has fitted its outer size; prints the frame geometry.
framed_geometry() {
  wait_for_frame "$wid" "383 29 208 616"
}

# --- The window as designed. --------------------------------------------------
start_program
geometry=$(framed_geometry)
read -r client_x client_y _ _ <<<"$(client_geometry "$wid")"
settle
if [ "$geometry" = "383 29 208 616" ]; then
  pass "outer frame 208 x 616 at 383, 29"
else
  fail "frame is at/size $geometry, designed 383 29 208 616"
fi

# Motif hints: the program asks for close, move and resize only.
functions=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | cut -d, -f2 | tr -d ' ')
if [ -n "$functions" ] && (( (functions & 0x20) != 0 && (functions & 0x18) == 0 )); then
  pass "no minimise or maximise asked for (functions $functions)"
else
  fail "window manager functions asked for: '$functions'"
fi

# The program's icon, read once the window is up, reaches the window
# manager in the sizes a title bar and a task switcher use.
icon_sizes=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9x\n' | tr '\n' ' ')
if [[ " $icon_sizes " == *" 16x16 "* && " $icon_sizes " == *" 48x48 "* ]]; then
  pass "the window has the program's icon ($icon_sizes)"
else
  fail "the window's icon: '${icon_sizes:-none}'"
fi

# --- The worked example at the keyboard. ------------------------------------
# Saves the window as it looks now to $1.
screenshot() {
  local fx fy fw fh
  read -r fx fy fw fh <<<"$(frame_geometry "$wid")"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$1"
  echo "screenshot: $1"
}

# The client area starts with the menu bar; the bands below reach far enough
# down for any menu bar height up to 36 pixels.
column_band="49x245+$((client_x + 16))+$((client_y + 64))"
board_band="105x381+$((client_x + 80))+$((client_y + 64))"

# Types a number and Enter, and waits until the window shows the coup.
play() {
  local before
  before=$(grab)
  xdotool type --delay 30 "$1"
  xdotool key Return
  wait_for_change "$before"
}

for number in 1 2 3 4 5 7; do
  play "$number"
done
# Six numbers are bet now (1, 2, 3, 4, 5, 7), four of them red.
screenshot "$outdir/window-bet.png"
board_reds=$(red_pixels "$work/root.png" "$board_band")
if [ "$board_reds" -gt 5 ]; then
  pass "the bet on 1 to 5 and 7 shows on the board ($board_reds red px)"
else
  fail "no red number on the board after 1, 2, 3, 4, 5, 7"
fi
for number in 3 8; do
  play "$number"
done
screenshot "$outdir/window.png"

# The permanence column now shows red numbers (3, 7, 5, 3, 1); after the 8
# nothing is bet, so the board shows no number.
column_reds=$(red_pixels "$work/root.png" "$column_band")
board_reds=$(red_pixels "$work/root.png" "$board_band")
if [ "$column_reds" -gt 5 ] && [ "$board_reds" -eq 0 ]; then
  pass "worked example typed: red numbers in the column ($column_reds px), empty board"
else
  fail "after the worked example: $column_reds red pixels in the column, $board_reds on the board"
fi

# --- "Datei" -> "3. Statistik" leaves the keyboard at the table. -------------
# Opened, and raised when already open, the statistics window takes neither
# the active window nor the focus: a number typed right after is played.
column_print() {
  import -window root png:- | convert png:- -crop "$column_band" +repage rgb:- | md5sum
}
for round in opened raised; do
  before=$(grab)
  xdotool mousemove --window "$wid" 14 9 click 1  # "Datei" in the menu bar
  wait_for_change "$before"
  xdotool key Down Down Down Return  # "1. ...", "2. ...", "3. Statistik"
  wait_for_window 'Statistik$' >/dev/null
  settle
  if ! xdotool search --onlyvisible --name 'Statistik$' >/dev/null 2>&1; then
    fail "statistics window $round: not shown"
  fi
  active=$(xdotool getactivewindow 2>/dev/null || true)
  if [ "$active" = "$wid" ]; then
    pass "statistics window $round: the main window stays active"
  else
    fail "statistics window $round: active window $active, not the main window $wid"
  fi
  before=$(column_print)
  play 17
  if [ "$(column_print)" != "$before" ]; then
    pass "statistics window $round: 17 typed right after it was played"
  else
    fail "statistics window $round: 17 typed right after it did not reach the window"
  fi
done
xdotool mousemove --window "$wid" 100 300  # away from the menu bar

# --- "Vordergrund" and "Hintergrund", pressed with Tab and Enter. --------------
before=$(frame_geometry "$wid")
# Waits (at most 10 s) until _NET_WM_STATE_ABOVE is set ($1 = yes) or not.
wait_for_above() {
  for _ in $(seq 100); do
    if xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
      [ "$1" = yes ] && return
    else
      [ "$1" = no ] && return
    fi
    sleep 0.1
  done
}
xdotool key Tab Tab Return  # Edit1 -> OK -> Vordergrund
wait_for_above yes
if xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
  pass "Vordergrund sets _NET_WM_STATE_ABOVE"
else
  fail "Vordergrund: $(xprop -id "$wid" _NET_WM_STATE)"
fi
[ "$(frame_geometry "$wid")" = "$before" ] ||
  fail "Vordergrund moved or resized the window: $(frame_geometry "$wid"), was $before"
# Vordergrund gave the keyboard back to the entry field.
xdotool key Tab Tab Tab Return  # Edit1 -> OK -> Vordergrund -> Hintergrund
wait_for_above no
settle
if xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
  fail "Hintergrund left _NET_WM_STATE_ABOVE set"
else
  pass "Hintergrund removes _NET_WM_STATE_ABOVE"
fi
if [ "$(frame_geometry "$wid")" = "$before" ]; then
  pass "position and size unchanged ($before)"
else
  fail "Hintergrund moved or resized the window: $(frame_geometry "$wid"), was $before"
fi
[ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] || fail "the window is no longer the active window"

# --- The menu from the keyboard: Alt+D and F10 open "Datei", Alt+I "Info". ---
# An open menu is a window of the program that the window manager does not
# frame; prints the geometry of each ("WxH+X+Y").
menu_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    if xwininfo -id "$id" | grep -q 'Override Redirect State: yes'; then
      xwininfo -id "$id" | sed -n 's/.*-geometry //p'
    fi
  done
}
# Waits (at most 5 s) until a menu is open ($1 = open) or none is.
wait_for_menu() {
  for _ in $(seq 50); do
    if [ -n "$(menu_windows)" ]; then
      [ "$1" = open ] && return 0
    else
      [ "$1" = closed ] && return 0
    fi
    sleep 0.1
  done
  return 1
}
for key in alt+d F10; do
  # A number begun before the menu goes on after it.
  xdotool type --delay 30 3
  xdotool key "$key"
  if wait_for_menu open; then
    # Under "Datei", at the left of the menu bar.
    IFS='x+' read -r _ _ mx my <<<"$(menu_windows | head -n1)"
    if (( mx >= client_x - 2 && mx <= client_x + 30 && my > client_y && my <= client_y + 40 )); then
      pass "$key opens Datei under its caption (at $mx, $my)"
    else
      fail "$key opened a menu at $mx, $my, not under Datei (client area at $client_x, $client_y)"
    fi
  else
    fail "$key opened no menu"
  fi
  xdotool key Escape
  wait_for_menu closed || fail "Escape left the menu open after $key"
  # With the 9 the entry reads 39, which is refused in a box; a 3 typed
  # over would have played the 9.
  xdotool type --delay 30 9
  xdotool key Return
  if [ -n "$(wait_for_window '^Tavolix$')" ]; then
    pass "after $key and Escape the number begun goes on (39 refused)"
    xdotool key Return
    wait_for_window_gone '^Tavolix$' || fail "the box about 39 did not close"
  else
    fail "after $key and Escape the number begun was lost"
  fi
  settle
done
xdotool key alt+i
if [ -n "$(wait_for_window '^Tavolix 1\.0$')" ]; then
  pass "Alt+I opens the info window"
  xdotool key Return  # "Schließen"
  wait_for_window_gone '^Tavolix 1\.0$' || fail "the info window did not close with Enter"
else
  fail "Alt+I opened no info window"
fi
settle
before=$(column_print)
play 21
if [ "$(column_print)" != "$before" ]; then
  pass "after the menu keys the next number is played"
else
  fail "after the menu keys 21 did not reach the entry field"
fi

# --- "Datei" -> "Beenden", then Enter. -----------------------------------
before=$(grab)
xdotool mousemove --window "$wid" 14 9 click 1  # "Datei" in the menu bar
wait_for_change "$before"
xdotool key Down Down Down Down Down Down Down Down Return  # "1. ...", "2. ...", "3. Statistik", "4. Abende", "5. Limits", "6. Simulation", "7. Neuer Tisch", "Beenden"
wait_for_window '^Beenden\?$' >/dev/null
settle
if xdotool search --onlyvisible --name '^Beenden\?$' >/dev/null 2>&1; then
  pass "the quit confirmation is shown"
else
  fail "no quit confirmation after Datei -> Beenden"
fi
xdotool key Return
wait_for_exit "$app"
if [ "$status" = 0 ]; then
  pass "Datei -> Beenden, Enter: the program ended with status 0"
else
  fail "Datei -> Beenden, Enter: status $status"
fi

# --- The close box, after setting a loss limit. -------------------------------
start_program
read -r fx fy fw fh <<<"$(framed_geometry)"
settle
before=$(grab)
xdotool mousemove --window "$wid" 14 9 click 1  # "Datei"
wait_for_change "$before"
# "1. ...", "3. Statistik", "4. Abende", "5. Limits": the menu skips "2. ...",
# which is disabled while there is nothing to take back.
xdotool key Down Down Down Down Return
wait_for_window '^Limits$' >/dev/null
settle
xdotool type --delay 30 4  # "Verlustgrenze (Stücke):" has the focus
xdotool key Return         # "OK"
wait_for_window_gone '^Limits$' || true
settle
# openbox's close button is the rightmost in the title bar.
xdotool mousemove $((fx + fw - 12)) $((fy + 10)) click 1
wait_for_exit "$app"
if [ "$status" = 0 ]; then
  pass "the close box ended the program with status 0"
else
  fail "close box: status $status"
fi

# --- The next start keeps the limit; the coup that reaches it asks once. -----
# The question stands beside the table and takes no key: the numbers typed on
# at once, as fast as xdotool types, are played, Enter included.
start_program
framed_geometry >/dev/null
settle
question_shown() { xdotool search --onlyvisible --name '^Tavolix$' >/dev/null 2>&1; }
limit_shown() { xdotool search --onlyvisible --name '^Tavolix – Limit$' >/dev/null 2>&1; }
for number in 1 2 3 4 5; do
  play "$number"
done
limit_shown && fail "a limit question before the limit was reached"
# A bet on five numbers lost (-5, the loss limit of 4 is reached), and two
# more numbers right after it.
xdotool key 7 Return 9 Return 1 2 Return
wait_for_window '^Tavolix – Limit$' >/dev/null
settle
if limit_shown && kill -0 "$app" 2>/dev/null; then
  pass "the coup that reached the loss limit asks whether to stop, beside the table"
else
  fail "no question after the coup that reached the loss limit"
fi
question_shown && fail "a box that takes the keyboard asks about the limit"
play 10
if kill -0 "$app" 2>/dev/null; then
  pass "the table plays on while the question stands"
else
  fail "the program ended while the limit question stood"
fi

# --- The end of the desktop session (SIGTERM) ends the evening normally: ----
# the next start is a fresh one, without the question whether to go on.
kill -TERM "$app" 2>/dev/null || true
wait_for_exit "$app"
[ "$status" = 0 ] || fail "SIGTERM: status $status"
if [ -n "${sim:-}" ]; then
  # 1 2 3 4 5, then 7 9 12 typed at once, then 10: nine coups, none lost.
  listing=$("$sim" --evenings --json 2>&1 || true)
  newest=$(tr -d '\n' <<<"$listing" | sed 's/}.*//')  # newest first
  if grep -q '"coups": *9[,}]' <<<"$newest"; then
    pass "every number typed after the limit question was played (9 coups)"
  else
    fail "numbers lost around the limit question: $newest"
  fi
fi
launch "$binary"
asked=no
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^${caption}\$" >/dev/null 2>&1 && break
  question_shown && { asked=yes; break; }
  sleep 0.1
done
sleep 1
question_shown && asked=yes
if [ "$asked" = no ]; then
  pass "after SIGTERM the next start is fresh (no question)"
else
  fail "after SIGTERM the next start asked whether to go on"
  xdotool key Escape
fi

# --- "Datei" -> "6. Simulation": a long run in the background while the ------
# table goes on; its results as a picture.
wid=$(xdotool search --onlyvisible --name "^${caption}\$" | head -n1)
activate_window "$wid"
settle
before=$(grab)
xdotool mousemove --window "$wid" 14 9 click 1  # "Datei"
wait_for_change "$before"
# "1. ...", "3. Statistik", "4. Abende", "5. Limits", "6. Simulation" (the
# menu skips "2. ...", disabled while there is nothing to take back).
xdotool key Down Down Down Down Down Return
simwid=$(wait_for_window '^Simulation$')
settle
if [ -z "$simwid" ]; then
  fail "Datei -> 6. Simulation: no window"
else
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && pass "the simulation window opens without taking the focus"     || fail "the simulation window took the focus"
  sim_print() { import -window "$simwid" png:- | convert png:- rgb:- | md5sum; }
  # 1,000,000 evenings of 300 coups: several seconds on two cores.
  activate_window "$simwid"
  xdotool mousemove --window "$simwid" 225 76 click 1  # "Abende:"
  xdotool key ctrl+a
  xdotool type --delay 30 1000000
  # No loss limit (the one set above would end every evening within a few
  # coups): "keine".
  xdotool mousemove --window "$simwid" 225 243 click 1  # "Verlustgrenze (Stücke):"
  xdotool key ctrl+a
  xdotool type --delay 30 0
  # What the window shows before Start, with the table active (no caret
  # blinks in it then): on many cores the run is over within a second, before
  # the number below is typed.
  activate_window "$wid"
  settle
  previous=$(sim_print)
  activate_window "$simwid"
  xdotool key Return  # "Start", the default button
  started=$(date +%s.%N)
  activate_window "$wid"
  before=$(column_print)
  xdotool type --delay 30 22
  xdotool key Return
  wait_until_changed "$before" 50 column_print || true
  played=$(date +%s.%N)
  if [ "$(column_print)" != "$before" ]; then
    pass "22 typed at the table during the run was played ($(awk -v a="$started" -v b="$played" 'BEGIN { printf "%.1f", b - a }') s after Start)"
  else
    fail "22 typed at the table during the run was not played"
  fi
  # The run goes on after that, and ends with its results.
  changed=no
  for _ in $(seq 120); do
    sleep 0.5
    now=$(sim_print)
    if [ "$now" != "$previous" ]; then
      changed=yes previous=$now
    elif [ "$changed" = yes ]; then
      break
    fi
  done
  if [ "$changed" = yes ]; then
    pass "the run ended with its results"
  else
    fail "the simulation window did not change after Start"
  fi
  xdotool windowmove "$simwid" 0 0
  activate_window "$simwid"
  settle
  import -window "$simwid" "$outdir/simulation.png"
  echo "screenshot: $outdir/simulation.png"
fi
kill "$app" 2>/dev/null || true
wait_for_exit "$app"

# --- A quit signal while a question at start waits for its answer ends the ----
# program at once with status 0, as in the main loop; the evening stays as
# the answers so far left it.
# Starts the program and waits (at most 10 s) for a box of it (titled
# "Tavolix"); sets $app.
start_until_box() {
  launch "$binary"
  [ -n "$(wait_for_window '^Tavolix$')" ]
}
# Sends signal $1 to $app and checks that it ends within 3 s with status 0.
ends_on() {
  local signal=$1 what=$2 started ended
  started=$(date +%s%N)
  kill "-$signal" "$app" 2>/dev/null || true
  wait_for_exit "$app"
  ended=$(date +%s%N)
  local ms=$(((ended - started) / 1000000))
  if [ "$status" = 0 ] && [ "$ms" -lt 3000 ]; then
    pass "SIG$signal during $what: ended with status 0 after $ms ms"
  else
    fail "SIG$signal during $what: status $status after $ms ms"
    kill -KILL "$app" 2>/dev/null || true
  fi
}
# An evening that dies: two numbers, then SIGKILL.
start_program
framed_geometry >/dev/null
settle
play 17
play 5
kill -KILL "$app" 2>/dev/null || true
wait_for_exit "$app"
for signal in TERM HUP; do
  if start_until_box; then
    ends_on "$signal" "the question whether to go on"
  else
    fail "no question whether to go on after a crash"
    kill -KILL "$app" 2>/dev/null || true
  fi
done
# Still offered, with both coups; "Ja" takes it up, and a signal in the main
# loop then ends it normally.
if start_until_box; then
  pass "the evening is still offered after the signals"
  xdotool key Return  # "Ja", the default
  wait_for_window "^${caption}\$" >/dev/null
  ends_on TERM "the main loop after taking the evening up"
  if [ -n "${sim:-}" ]; then
    listing=$("$sim" --evenings --json 2>&1 || true)
    newest=$(tr -d '\n' <<<"$listing" | sed 's/}.*//')  # newest first
    if grep -q '"status": *"ended"' <<<"$newest" && grep -q '"coups": *2[,}]' <<<"$newest"; then
      pass "tavolix-sim --evenings: the evening ended with its 2 coups"
    else
      fail "tavolix-sim --evenings after taking the evening up: $listing"
    fi
  fi
else
  fail "the evening was no longer offered after the signals"
  kill -KILL "$app" 2>/dev/null || true
fi
# The box about a damaged file of the evenings.
printf 'no evenings here\n%.0s' $(seq 300) >"$XDG_DATA_HOME/tavolix/evenings.sqlite3"
if start_until_box; then
  ends_on TERM "the box about a damaged file"
else
  fail "no box about the damaged file"
  kill -KILL "$app" 2>/dev/null || true
fi

# --- A second program opens its table beside the first, not on top of it, ----
# and plays at a table number of its own: "Tisch 2".
# The frames of the programs' visible main windows, one "x y w h" a line.
main_frames() {
  local id
  for id in $(xdotool search --onlyvisible --name "^(Tisch [0-9]+ – )?${caption}\$" 2>/dev/null); do
    frame_geometry "$id"
  done
}
launch "$binary"
first=$app
for _ in $(seq 100); do
  [ "$(main_frames | wc -l)" -ge 1 ] && break
  sleep 0.1
done
launch "$binary"
second=$app
for _ in $(seq 100); do
  [ "$(main_frames | wc -l)" -ge 2 ] && break
  sleep 0.1
done
sleep 1  # the window manager has framed both
frames=$(main_frames)
if [ "$(wc -l <<<"$frames")" -eq 2 ] &&
  awk 'NR == 1 { x1 = $1; y1 = $2; w1 = $3; h1 = $4 }
       NR == 2 { apart = $1 >= x1 + w1 || x1 >= $1 + $3 || $2 >= y1 + h1 || y1 >= $2 + $4
                 inside = $1 >= 0 && $2 >= 0 && $1 + $3 <= 1280 && $2 + $4 <= 1024 }
       END { exit !(apart && inside) }' <<<"$frames"; then
  pass "a second program's window opens beside the first, on the screen ($(tr '\n' ';' <<<"$frames"))"
else
  fail "two programs' windows overlap or leave the screen: $(tr '\n' ';' <<<"$frames")"
fi
titles=$(for id in $(xdotool search --onlyvisible --name "${caption}\$" 2>/dev/null); do
  xdotool getwindowname "$id"
done | sort)
if [ "$titles" = "$(printf '%s\n' "$caption" "Tisch 2 – $caption")" ]; then
  pass "the second program plays at \"Tisch 2\": $(tr '\n' ';' <<<"$titles")"
else
  fail "two programs' tables are not told apart: $(tr '\n' ';' <<<"$titles")"
fi
kill -TERM "$second" "$first" 2>/dev/null || true
wait_for_exit "$second"
wait_for_exit "$first"

end_checks
