# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/startup.sh and bench/wine_startup.sh, which time the start
# of Tavolix against that of the minimal Qt Widgets program, each in its own
# way of starting and ending a program.
#
# RUNS (default 11), EVENINGS (default 1,000) and COUPS (default 300) set
# $runs, $evenings and $coups.
#
# write_journal FOLDER
#   Writes $evenings ended evenings of $coups coups into the journal of
#   FOLDER with $make_journal, and says how large it is and how long that
#   took.
# before_start PROGRAM
#   With UNMARKED=1, removes the journal's check mark before a start of
#   $tavolix, so that the start checks the whole file, as after a crash.
# wait_mapped PID NAME PROGRAM
#   Polls without pause until a visible window titled NAME (a regular
#   expression) shows; exits 1 when process PID ended before that.
# compare_starts TAVOLIX_TEXT MINIMAL_TEXT
#   Needs the caller's time_start PROGRAM NAME (microseconds from the start
#   of PROGRAM to its window) and $tavolix, $minimal and $runs. One start of
#   each first, not counted (the files are then in the page cache for both),
#   then $runs starts of each in turn; prints both medians, each after its
#   TEXT, and their ratio against the goal of at most 1.3.

runs=${RUNS:-11}
evenings=${EVENINGS:-1000}
coups=${COUPS:-300}

write_journal() {
  local folder=$1 started made
  started=$(date +%s.%N)
  "$make_journal" "$folder" "$evenings" "$coups"
  made=$(date +%s.%N)
  echo "journal: $evenings evenings of $coups coups, $(($(stat -c %s "$folder/evenings.sqlite3") / 1024)) KiB," \
    "written in $(awk -v a="$started" -v b="$made" 'BEGIN { printf "%.1f", b - a }') s"
}

before_start() {
  if [ "$1" = "$tavolix" ] && [ "${UNMARKED:-0}" = 1 ]; then
    rm -f "$journal/journal-checked"
  fi
}

wait_mapped() {
  local pid=$1 name=$2 program=$3
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$(basename "$0"): $program ended before its window showed" >&2
      exit 1
    fi
  done
}

start_median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000 }'; }

compare_starts() {
  local tavolix_text=$1 minimal_text=$2 tavolix_us=() minimal_us=() tavolix_ms minimal_ms
  time_start "$tavolix" "^Tavolix Vers" >/dev/null
  time_start "$minimal" "^Minimal Qt window$" >/dev/null
  for _ in $(seq "$runs"); do
    tavolix_us+=("$(time_start "$tavolix" "^Tavolix Vers")")
    minimal_us+=("$(time_start "$minimal" "^Minimal Qt window$")")
  done
  tavolix_ms=$(printf '%s\n' "${tavolix_us[@]}" | start_median)
  minimal_ms=$(printf '%s\n' "${minimal_us[@]}" | start_median)
  echo "$tavolix_text: median $tavolix_ms ms to the window shown ($runs runs)"
  echo "$minimal_text: median $minimal_ms ms to the window shown ($runs runs)"
  echo "ratio: $(awk -v a="$tavolix_ms" -v b="$minimal_ms" 'BEGIN { printf "%.2f", a / b }') (goal: at most 1.3)"
}
