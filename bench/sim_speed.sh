#!/usr/bin/env bash
# Speed figures of tavolix-sim on this machine (a benchmark, not a test):
#   bench/sim_speed.sh [path/to/tavolix-sim]
# Prints the wall time of one long random session on one thread, the speed-up
# of sessions mode on two threads over one, and the reading speed of a file
# run over the real permanence; the random session and the file run again
# with limits that are never reached (the same coups played), which may cost
# at most 10 %; and the random session against the plain loop of
# bench/TightLoop.cpp (TIGHT_LOOP=path, default beside the simulator's build).
# Each figure is the best of RUNS runs (default
# 5): on a shared machine the other runs measure the neighbours, not the program.
set -euo pipefail
sim=${1:-build/sim/tavolix-sim}
permanence=${PERMANENCE:-"$(dirname "$0")/../../shared/permanences/wiesbaden_t6.txt"}

runs=${RUNS:-5}

best_seconds() {  # best_seconds COMMAND...: the shortest wall time of $runs runs
  local best=
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.3f", best }')
  done
  echo "$best"
}

t=$(best_seconds "$sim" --quiet --random 100000000 --threads 1)
echo "one session of 100,000,000 random coups, 1 thread: $t s (goal: at most 1.5 s)"
# The same coups and figures in a plain loop over the engine
# (bench/TightLoop.cpp): what the simulator's bookkeeping costs on top.
tight=${TIGHT_LOOP:-"$(dirname "$sim")/../bench/tavolix-tight-loop"}
if [ -x "$tight" ]; then
  tt=$(best_seconds "$tight" 100000000)
  echo "  the plain loop over the engine: $tt s; tavolix-sim takes $(awk -v a="$t" -v b="$tt" 'BEGIN { printf "%.2f", a / b }') times as long (goal: at most 1.1)"
fi
limits=(--stop-loss 1000000000 --target 1000000000)
tl=$(best_seconds "$sim" --quiet --random 100000000 --threads 1 "${limits[@]}")
echo "  the same with ${limits[*]}: $tl s, $(awk -v a="$t" -v b="$tl" 'BEGIN { printf "%+.1f", (b / a - 1) * 100 }') % (goal: at most +10 %)"

t1=$(best_seconds "$sim" --quiet --random 1000 --sessions 60000 --threads 1)
t2=$(best_seconds "$sim" --quiet --random 1000 --sessions 60000 --threads 2)
echo "60,000 sessions of 1,000 coups: 1 thread $t1 s, 2 threads $t2 s, speed-up $(awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.2f", a / b }') (goal: at least 1.8)"

if [ -r "$permanence" ]; then
  copies=20
  list=()
  for _ in $(seq $copies); do list+=("$permanence"); done
  bytes=$(( $(stat -c %s "$permanence") * copies ))
  t=$(best_seconds "$sim" --quiet "${list[@]}")
  echo "file run over $copies copies of $(basename "$permanence") ($bytes bytes): $t s, $(awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.0f", b / t / 1e6 }') MB/s (goal: at least 100 MB/s)"
  tl=$(best_seconds "$sim" --quiet "${limits[@]}" "${list[@]}")
  echo "  the same with ${limits[*]}: $tl s, $(awk -v b="$bytes" -v t="$tl" 'BEGIN { printf "%.0f", b / t / 1e6 }') MB/s, $(awk -v a="$t" -v b="$tl" 'BEGIN { printf "%+.1f", (b / a - 1) * 100 }') % (goal: at most +10 %)"
  t=$(best_seconds "$sim" --quiet "$permanence")
  echo "file run over $(basename "$permanence") alone, start-up included: $t s (goal: well under 0.5 s)"
fi
