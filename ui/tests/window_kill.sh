#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program killed with SIGKILL at random moments while a player
# plays: numbers, "Reset", new start balances and undos, chosen at random
# (seeded). After each kill the program is started again, the question
# whether to go on is answered with Enter ("Ja"), and the evening must be
# back exactly:
#  - the journal holds every action whose result the window had shown, once,
#    in order, and nothing else (a kill right after a key, without waiting
#    for the window, may or may not have kept that one last action);
#  - the coups that stand (tavolix-sim --evening last) are the test's own;
#  - after a kill between settled actions, the restored window is pixel for
#    pixel the one shown before the kill (the entry field, whose caret
#    blinks, left out).
# At the end "Datei" -> "Beenden" ends the evening, and tavolix-sim plays it
# again coup by coup as the window showed it.
#
# Usage: window_kill.sh TAVOLIX_BINARY TAVOLIX_SIM [KILLS [OUTPUT_DIR]]
# KILLS (default 5) and SEED may also come from the environment; the seed is
# printed at the start, SEED=... repeats the same choices. OUTPUT_DIR keeps
# the screenshots of a restored window that differed.
set -euo pipefail

binary=${1:?usage: window_kill.sh TAVOLIX_BINARY TAVOLIX_SIM [KILLS [OUTPUT_DIR]]}
sim=${2:?usage: window_kill.sh TAVOLIX_BINARY TAVOLIX_SIM [KILLS [OUTPUT_DIR]]}
kills=${3:-${KILLS:-5}}
outdir=${4:-}
caption='Tavolix Vers. 1.1 c'
seed=${SEED:-$(( $(date +%s%N) / 1000 % 1000000000 ))}
RANDOM=$seed
echo "window_kill: seed $seed, $kills kills (SEED=$seed repeats the choices)"

. "$(dirname "$0")/../../tools/x_session.sh"
require_tools window_kill Xvfb openbox xdotool xprop xwininfo import convert compare sqlite3
open_scratch
start_x_session window_kill || exit 1
journal_file="$XDG_DATA_HOME/tavolix/evenings.sqlite3"
# It aborts where it no longer knows what the window shows.
start_checks window_kill "seed $seed"

# --- The test's own record of the evening. ---------------------------------
# log: every action the window showed the result of, as the journal keeps
# it: "N 17" (a number), "R" ("Reset"), "S 750" (a start balance), "U" (an
# undo). stack: the actions that stand after the undos.
log=()
stack=()
first_balance=1000  # the start-balance dialog's field at program start

apply_action() {
  [ -z "${WINDOW_KILL_TRACE:-}" ] || echo "  shown: $1"
  log+=("$1")
  if [ "$1" = U ]; then
    unset 'stack[${#stack[@]}-1]'
    stack=("${stack[@]}")
  else
    stack+=("$1")
  fi
}
# The numbers that stand, one a line.
standing_numbers() {
  local a
  for a in "${stack[@]}"; do
    [[ $a == N* ]] && echo "${a#N }"
  done
  return 0
}
# The start balance the window shows now (the field "Anfangssaldo").
shown_start_balance() {
  local i
  for ((i = ${#stack[@]} - 1; i >= 0; i--)); do
    [[ ${stack[i]} == S* ]] && { echo "${stack[i]#S }"; return; }
  done
  echo "$first_balance"
}

# --- The window. ------------------------------------------------------------
# Prints of parts of the screen. Each grabs only its part (much quicker than
# the whole screen); frame_x, frame_y, frame_w and frame_h are the window's
# frame, client_x and client_y its client area (below the title bar).
part_print() {  # part_print WIDTH HEIGHT X Y
  import -window root -crop "$1x$2+$3+$4" rgb:- | md5sum
}
# The part of the window where the results of the actions show: the
# permanence column, the board with the coup counter, and the balance panel
# down to its two buttons (from 64 px below the 20 px menu bar). The entry
# row with its buttons, the menu bar and the title bar (active or not while
# a dialog is open) are left out.
result_print() {
  part_print 185 430 $((client_x + 8)) $((client_y + 82))
}
# The board's numbers bet on the coming coup, above the coup counter.
board_print() {
  part_print 100 310 $((client_x + 82)) $((client_y + 84))
}
# Whether the board shows a bet: only then does "Reset" show (it takes the
# bet away; the permanence column stays as it was).
board_shows_bet() {
  [ "$(board_print)" != "$empty_board" ]
}
# Waits (at most 10 s) until the results differ from print $1; false if
# they never did.
wait_for_result() {
  wait_until_changed "$1" 100 result_print
}
# The window's frame, with the entry field blacked out (its caret blinks),
# as an image in format $1 on standard output.
frame_image() {
  screen_image "${frame_w}x${frame_h}+${frame_x}+${frame_y}" $((client_x - frame_x)) $((client_y - frame_y)) "$1"
}
frame_print() {
  frame_image rgb | md5sum
}
# Waits until the window (with a menu or dialog over it) stays the same for
# a moment.
settle() {
  settle_on frame_print
}
# Saves the window's frame, the entry field blacked out, to $1.
frame_shot() {
  frame_image png >"$1"
}

# Starts the program; sets $app and $wid. With "resume", the question whether
# to go on with the evening must come first; it is answered with Enter.
start_program() {
  launch "$binary"
  if [ "$1" = resume ]; then
    local box
    box=$(wait_for_window '^Tavolix$')
    [ -n "$box" ] || abort "restart $kill_no: no question whether to go on with the evening"
    activate_window "$box"
    xdotool key Return
  fi
  wid=$(wait_for_window "^${caption}\$")
  [ -n "$wid" ] || abort "the window did not appear"
  wait_for_frame "$wid" "383 29 208 616" >/dev/null
  activate_window "$wid"
  read -r frame_x frame_y frame_w frame_h <<<"$(frame_geometry "$wid")"
  read -r client_x client_y _ _ <<<"$(client_geometry "$wid")"
  settle
}

# SIGKILL to the program; waits until it and its window are gone.
kill_program() {
  kill -9 "$app"
  wait "$app" 2>/dev/null || true
  local p kept=()
  for p in "${pids[@]}"; do
    [ "$p" = "$app" ] || kept+=("$p")
  done
  pids=("${kept[@]}")
  wait_for_window_gone "^${caption}\$" || abort "the window of the killed program stays on the screen"
}

# --- The player's actions. ----------------------------------------------------
# Each sends its keys (or click); with $1 = wait it waits until the window
# shows the result, with $1 = race it sends the last key in the background
# (sender: its pid), for a kill on its heels. Sets $action to the action as
# the journal keeps it.
last_input() {  # last_input MODE XDOTOOL_ARGUMENTS...
  local mode=$1
  shift
  if [ "$mode" = race ]; then
    xdotool "$@" >/dev/null 2>&1 &
    sender=$!
  else
    xdotool "$@"
  fi
}
play_number() {
  local n=$((RANDOM % 37)) before
  action="N $n"
  before=$(result_print)
  xdotool type --delay 20 "$n"
  last_input "$1" key Return
  [ "$1" = wait ] || return 0
  wait_for_result "$before" || abort "$n typed: the window shows no result"
}
press_reset() {
  local before
  action=R
  before=$(result_print)
  # The button's middle; then away, so that it does not stay highlighted.
  last_input "$1" mousemove --window "$wid" 100 64 click 1 mousemove 1000 900
  [ "$1" = wait ] || return 0
  wait_for_result "$before" || abort "\"Reset\": the window shows no result"
}
undo() {
  local before
  action=U
  before=$(result_print)
  last_input "$1" key ctrl+z
  [ "$1" = wait ] || return 0
  wait_for_result "$before" || abort "Ctrl+Z: the window shows no result"
}
# "Datei" -> "1. Anfangssaldo eingeben", a new start balance, "OK".
start_balance() {
  local value before dialog
  value=$(( (RANDOM % 60 + 1) * 50 ))
  [ "$value" = "$(shown_start_balance)" ] && value=$((value + 25))
  action="S $value"
  before=$(frame_print)
  xdotool mousemove --window "$wid" 14 9 click 1  # "Datei"
  wait_until_changed "$before" 50 frame_print || true
  xdotool key Down Return
  dialog=$(wait_for_window '^Anfangssaldo$')
  [ -n "$dialog" ] || abort "no dialog \"Anfangssaldo\""
  activate_window "$dialog"
  before=$(result_print)
  xdotool type --delay 20 "$value"
  # "OK" (72, 56, 75 x 25 in the dialog) with the mouse.
  last_input "$1" mousemove --window "$dialog" 109 68 click 1 mousemove 1000 900
  [ "$1" = wait ] || return 0
  wait_for_result "$before" || abort "start balance $value: the window shows no result"
}

# One action chosen at random among those whose result the window shows.
random_action() {
  local roll=$((RANDOM % 100))
  if [ "$roll" -lt 15 ] && [ "${#stack[@]}" -gt 0 ]; then
    undo "$1"
  elif [ "$roll" -lt 25 ] && board_shows_bet; then
    press_reset "$1"
  elif [ "$roll" -lt 35 ]; then
    start_balance "$1"
  else
    play_number "$1"
  fi
}

# --- What the journal holds. -----------------------------------------------
# The actions of the last evening, in the test's notation, one a line.
journal_log() {
  sqlite3 -readonly -separator ' ' "$journal_file" \
    "SELECT CASE WHEN code <= 36 THEN 'N ' || code WHEN code = 37 THEN 'R'
                 WHEN code = 38 THEN 'S ' || text WHEN code = 39 THEN 'U' ELSE 'bad ' || code END
       FROM actions WHERE evening = (SELECT max(id) FROM evenings) ORDER BY seq"
}
model_log() {
  [ "${#log[@]}" -eq 0 ] || printf '%s\n' "${log[@]}"
}

# The evening as tavolix-sim plays it again must be the test's: the same
# numbers standing, in order, and each row's balance the start balance in
# force then minus everything staked and not won so far.
check_replay() {
  local label=$1 csv expected
  if ! "$sim" --evening last --csv - >"$work/replay.csv" 2>"$work/replay.err"; then
    fail "$label: tavolix-sim failed: $(cat "$work/replay.err")"
    return
  fi
  expected=$(standing_numbers)
  # (An "R" row stands where a "Reset" stands; no coup.)
  csv=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next } $col["number"] != "R" { print $col["number"] }' \
    "$work/replay.csv")
  if [ "$csv" != "$expected" ]; then
    fail "$label: the numbers standing in the journal are $(echo $csv), the window's $(echo $expected)"
    return
  fi
  # The start balance in force before each standing number.
  local a balance=$first_balance balances=()
  for a in "${stack[@]}"; do
    case $a in
      S*) balance=${a#S } ;;
      N*) balances+=("$balance") ;;
    esac
  done
  local bad
  bad=$(printf '%s\n' "${balances[@]}" | awk -F, '
    NR == FNR { start[FNR] = $1; next }
    FNR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $col["number"] != "R" {
      row++
      net += $col["stake"] - $col["win"]
      if ($col["balance"] != start[row] - net) {
        printf "coup %d: balance %s, expected %d - %d\n", row, $col["balance"], start[row], net
        exit
      }
    }' - "$work/replay.csv")
  [ -z "$bad" ] || fail "$label: $bad"
}

# After a restart: the journal holds what the window showed; $1 is the one
# action sent just before the kill without waiting ("" when none), which may
# or may not be there. Keeps the model in step with the journal.
check_journal() {
  local label=$1 pending=$2 got want
  got=$(journal_log)
  want=$(model_log)
  if [ "$got" = "$want" ]; then
    [ -z "$pending" ] || echo "  the unconfirmed \"$pending\" was not kept"
  elif [ -n "$pending" ] && [ "$got" = "$(printf '%s\n%s' "$want" "$pending" | sed '/^$/d')" ]; then
    echo "  the unconfirmed \"$pending\" was kept"
    apply_action "$pending"
  else
    fail "$label: the journal holds"
    diff <(echo "$want") <(echo "$got") | sed 's/^/    /' >&2 || true
    abort "$label: the journal differs from what the window showed"
  fi
}

# --- The run. -------------------------------------------------------------
start_program new
empty_board=$(board_print)  # nothing is bet at the start of an evening
kill_no=0
started=$SECONDS
while [ "$kill_no" -lt "$kills" ]; do
  kill_no=$((kill_no + 1))
  # A few settled actions, then the kill: either at rest after a screenshot,
  # or right after the keys of one more action, without waiting.
  actions=$((RANDOM % 4 + 1))  # not inside $(...): a subshell draws other numbers
  for _ in $(seq "$actions"); do
    random_action wait
    settle
    apply_action "$action"
  done
  pending=""
  delay=""
  if [ $((RANDOM % 2)) -eq 0 ]; then
    moment="at rest"
    frame_shot "$work/before.png"
  else
    # While the last key is still on its way, or 10, 30 or 100 ms after.
    delays=(race 0.01 0.03 0.1)
    delay=${delays[RANDOM % 4]}
    if [ "$delay" = race ]; then
      random_action race
      moment="racing \"$action\""
    else
      random_action sent
      moment="$delay s after \"$action\""
      sleep "$delay"
    fi
    pending=$action
  fi
  kill_program
  [ "$delay" != race ] || wait "$sender" || true
  echo "kill $kill_no/$kills $moment: ${#log[@]} actions shown, $(standing_numbers | wc -l) coups standing"
  start_program resume
  check_journal "kill $kill_no" "$pending"
  check_replay "kill $kill_no"
  if [ -z "$pending" ]; then
    frame_shot "$work/after.png"
    compare_shots "$work/before.png" "$work/after.png" "kill-$kill_no" \
      "kill $kill_no: the restored window differs from the one before the kill"
  fi
done
echo "window_kill: $kills kills in $((SECONDS - started)) s"

# --- "Datei" -> "Beenden", Enter: the evening ends as it was shown. ---------
random_action wait
settle
apply_action "$action"
before=$(frame_print)
xdotool mousemove --window "$wid" 14 9 click 1  # "Datei"
wait_until_changed "$before" 50 frame_print || true
xdotool key Up Return  # the last item, "Beenden"
[ -n "$(wait_for_window '^Beenden\?$')" ] || abort "no quit confirmation after Datei -> Beenden"
xdotool key Return
wait_for_exit "$app"
[ "$status" = 0 ] || fail "Datei -> Beenden, Enter: status $status"
check_journal "after Beenden" ""
check_replay "after Beenden"
if ! "$sim" --evenings --json | grep -q '^\[{"id":[0-9]*,[^}]*"status":"ended"'; then
  fail "after Beenden the evening is not ended: $("$sim" --evenings --json)"
fi

end_checks "$kills kills, ${#log[@]} actions, $(standing_numbers | wc -l) coups standing"
