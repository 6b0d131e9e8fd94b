#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The register loop of bench/sim_speed.sh is a fair yardstick only while it
# plays what tavolix-sim plays: the same figures for the same seed, for
# short runs (the first coups, before any bet) and long ones.
#   register_loop_test.sh REGISTER_LOOP TAVOLIX_SIM
set -euo pipefail
loop=$1 sim=$2
failures=0
for run in "1 1" "2 1" "9 5" "1000 1" "1000 7" "250000 1" "250000 123456789" "2000000 42"; do
  read -r coups seed <<<"$run"
  expected=$("$sim" --quiet --json --random "$coups" --seed "$seed" --threads 1)
  actual=$("$loop" "$coups" "$seed")
  for key in coups bets hits pieces_staked pieces_won net balance max_drawdown longest_losing_streak; do
    e=$(grep -o "\"$key\":-\?[0-9]*" <<<"$expected" || true)
    a=$(grep -o "\"$key\":-\?[0-9]*" <<<"$actual" || true)
    if [ -z "$e" ] || [ "$e" != "$a" ]; then
      echo "FAIL: $coups coups, seed $seed: tavolix-sim $e, register loop $a" >&2
      failures=$((failures + 1))
    fi
  done
  e=$(grep -o '"by_size":{[^}]*}[^}]*}[^}]*}}' <<<"$expected" || true)
  a=$(grep -o '"by_size":{[^}]*}[^}]*}[^}]*}}' <<<"$actual" || true)
  if [ -z "$e" ] || [ "$e" != "$a" ]; then
    echo "FAIL: $coups coups, seed $seed: by size, tavolix-sim $e, register loop $a" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "register loop: the simulator's figures for every seed"
exit $((failures > 0))
