#!/usr/bin/env bash
# Speed figures of tavolix-sim on this machine (a benchmark, not a test):
#   bench/sim_speed.sh [build folder]   (default: build)
# Each comparison runs its two commands in turn, RUNS times each (default
# 5), and takes the best time of each: on a shared machine the other runs
# measure the neighbours, not the program.
#  - one long random session on one thread against the register loop of
#    bench/RegisterLoop.cpp, which plays the same coups with the same figures
#    in a loop over local variables (goal: at most 1.1 times as long);
#  - the same session with limits that are never reached (the same coups
#    played), which may cost at most 10 %;
#  - sessions mode on two threads against one (goal: at least 1.85 times as
#    fast);
#  - a file run over the real permanence of table 6 against reading its
#    numbers alone with the same reader (goal: at most 1.3 times as long),
#    and the reading speed over 20 copies of it.
set -euo pipefail
build=${1:-build}
sim=$build/sim/tavolix-sim
loop=$build/bench/tavolix-register-loop
reading=$build/bench/tavolix-reading-bench
permanence=${PERMANENCE:-"$(dirname "$0")/../../shared/permanences/wiesbaden_t6.txt"}
runs=${RUNS:-5}

seconds() {  # seconds COMMAND...: the wall time of one run (what it writes is dropped)
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# best_pair A... -- B...: "bestA bestB", the two commands run in turn.
best_pair() {
  local a=() b=() ta= tb= t
  while [ "$1" != -- ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  for _ in $(seq "$runs"); do
    t=$(seconds "${a[@]}"); ta=$(awk -v t="$t" -v best="$ta" 'BEGIN { print (best == "" || t < best) ? t : best }')
    t=$(seconds "${b[@]}"); tb=$(awk -v t="$t" -v best="$tb" 'BEGIN { print (best == "" || t < best) ? t : best }')
  done
  echo "$ta $tb"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

read -r t tl < <(best_pair "$sim" --quiet --random 100000000 --threads 1 -- "$loop" 100000000)
echo "one session of 100,000,000 random coups, 1 thread: $t s; the register loop: $tl s;" \
  "tavolix-sim takes $(ratio "$t" "$tl") times as long (goal: at most 1.1)"
limits=(--stop-loss 1000000000 --target 1000000000)
read -r t tw < <(best_pair "$sim" --quiet --random 100000000 --threads 1 -- \
  "$sim" --quiet --random 100000000 --threads 1 "${limits[@]}")
echo "  the same with ${limits[*]}: $tw s, $(awk -v a="$t" -v b="$tw" 'BEGIN { printf "%+.1f", (b / a - 1) * 100 }') % (goal: at most +10 %)"

read -r t1 t2 < <(best_pair "$sim" --quiet --random 1000 --sessions 60000 --threads 1 -- \
  "$sim" --quiet --random 1000 --sessions 60000 --threads 2)
echo "60,000 sessions of 1,000 coups: 1 thread $t1 s, 2 threads $t2 s, speed-up $(ratio "$t1" "$t2") (goal: at least 1.85)"

if [ -r "$permanence" ]; then
  name=$(basename "$permanence")
  read -r tf tr < <(best_pair "$sim" --quiet "$permanence" -- "$reading" --once tolerant "$permanence")
  echo "file run over $name: $tf s; reading its numbers alone: $tr s;" \
    "the file run takes $(ratio "$tf" "$tr") times as long (goal: at most 1.3)"
  copies=20
  list=()
  for _ in $(seq $copies); do list+=("$permanence"); done
  bytes=$(( $(stat -c %s "$permanence") * copies ))
  read -r t tl < <(best_pair "$sim" --quiet "${list[@]}" -- "$sim" --quiet "${limits[@]}" "${list[@]}")
  echo "file run over $copies copies of $name ($bytes bytes): $t s, $(awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.0f", b / t / 1e6 }') MB/s;" \
    "with ${limits[*]}: $tl s, $(awk -v a="$t" -v b="$tl" 'BEGIN { printf "%+.1f", (b / a - 1) * 100 }') % (goal: at most +10 %)"
fi
