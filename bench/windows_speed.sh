#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows simulator under Wine against the Linux one (a benchmark, not a
# test):
#   bench/windows_speed.sh LINUX_SIM WINDOWS_SIM_EXE
# Runs `--random 100000000` with each, in turn, RUNS times (default 5), as
# whole processes from start to end, and prints each pair's times and ratio
# (Windows over Linux) and the median of the ratios; the goal is at most 1.3.
# Wine runs in WINEPREFIX (default: the Windows build's prefix in the cache);
# its server is started before the first run and kept running meanwhile, as
# Windows itself is, and one run of each comes first unmeasured.
set -euo pipefail
linux=${1:?usage: windows_speed.sh LINUX_SIM WINDOWS_SIM_EXE}
windows=${2:?usage: windows_speed.sh LINUX_SIM WINDOWS_SIM_EXE}
runs=${RUNS:-5}
export WINEPREFIX=${WINEPREFIX:-${TAVOLIX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavolix}/wine}
export WINEDEBUG=-all
arguments=(--quiet --random 100000000 --threads 1)

seconds() {  # seconds COMMAND...: the wall time of one run
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
"$linux" "${arguments[@]}" >/dev/null
wine "$windows" "${arguments[@]}" >/dev/null

ratios=()
for run in $(seq "$runs"); do
  l=$(seconds "$linux" "${arguments[@]}")
  w=$(seconds wine "$windows" "${arguments[@]}")
  ratio=$(awk -v w="$w" -v l="$l" 'BEGIN { printf "%.2f", w / l }')
  ratios+=("$ratio")
  echo "run $run: Linux $l s, Windows under Wine $w s, ratio $ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }')
echo "one session of 100,000,000 random coups, 1 thread: Windows under Wine over Linux, median ratio $median (goal: at most 1.3)"
