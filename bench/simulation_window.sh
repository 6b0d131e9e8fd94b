#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The simulation window against tavolix-sim on this machine (a benchmark, not
# a test):
#   bench/simulation_window.sh [build folder]   (default: build)
# The build folder needs -DTAVOLIX_BENCHMARKS=ON -DTAVOLIX_UI=ON. Prints the
# best wall time of RUNS runs (default 5) of EVENINGS evenings (default
# 10,000) of 300 random coups, seed 1, in the window (from "Start" to the
# result shown) and on the command line (the whole process), their ratio, and
# during a run of LONG_EVENINGS evenings (default 1,000,000) how late a timer
# due every 10 ms came in the window's event loop, and how long "Abbrechen"
# took one second into that run. Then, for three long evenings (wiesbaden_t1
# and wiesbaden_t6 in evenings of 1,000,000 coups, one random evening of
# 2,000,000 coups), how long the run took, how late that timer came during it
# and the second after it, the longest the window's thread spent on one event
# meanwhile, and how long "Abbrechen" took while the balance paths were drawn
# ("-1": the run ended first). PATHS=0 leaves these out, LONG_EVENINGS=0 the
# random evenings.
set -euo pipefail
build=${1:-build}
sim="$build/sim/tavolix-sim"
window="$build/bench/tavolix-simulation-bench"
runs=${RUNS:-5}
evenings=${EVENINGS:-10000}
export RUNS=$runs EVENINGS=$evenings COUPS=300 LONG_EVENINGS=${LONG_EVENINGS:-1000000} PATHS=${PATHS:-1}

best=
[ "$LONG_EVENINGS" = 0 ] && runs=0
for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  "$sim" --random 300 --sessions "$evenings" --seed 1 --json --quiet >/dev/null
  end=$(date +%s.%N)
  best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; if (best == "" || t < best) best = t; printf "%.4f", best }')
done

figures=$(QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$window" 2>/dev/null)
value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$figures"; }
for name in t1 t6 random; do
  [ -n "$(value ${name}_run_s)" ] || continue
  echo "$name: run $(value ${name}_run_s) s; timer at most $(value ${name}_late_max_ms) ms late," \
    "longest event $(value ${name}_event_max_ms) ms (goal: at most 50 ms); repaint after it" \
    "$(value ${name}_repaint_ms) ms; \"Abbrechen\" while the paths were drawn $(value ${name}_cancel_ms) ms"
done
[ "$LONG_EVENINGS" = 0 ] && exit 0
w=$(value window_seconds)
echo "$evenings evenings of 300 coups: window $w s, tavolix-sim $best s," \
  "ratio $(awk -v a="$w" -v b="$best" 'BEGIN { printf "%.3f", a / b }') (goal: at most 1.15)"
echo "during $LONG_EVENINGS evenings ($(value run_s) s): a timer due every 10 ms came at most" \
  "$(value lateness_max_ms) ms late, $(value worst_at_s) s into the run (99 % within" \
  "$(value lateness_p99_ms) ms, $(value ticks) ticks; goal: at most 50 ms)"
echo "\"Abbrechen\" one second into that run: $(value cancel_ms) ms (goal: at most 100 ms)"
