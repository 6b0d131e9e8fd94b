#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavolix-sim with evening limits: files cut into evenings and random
# sessions, their rows in --evenings-csv checked against a computation of
# their own, and the option errors.
# Usage: sim_limits_test.sh TAVOLIX_SIM DATA_DIR PERMANENCE_DIR
# TAVOLIX_PERMANENCE_DIR, when set, stands for PERMANENCE_DIR. Without the
# real permanence (or without python3) the other checks still run; the
# script then exits with 77 (skipped) unless one of them failed.
set -u
sim=$1 data=$2 permanences=${TAVOLIX_PERMANENCE_DIR:-$3}
. "$(dirname "$0")/sim_test_lib.sh"


# Evenings of files, recomputed from the permanence itself: each block of N
# results begins an evening; its coups are the next rows of the per-coup CSV
# (whose numbers must be the block's results, in order), up to the first
# coup at which the net result reaches -L or T, or the block's end. The
# stakes and wins come from the per-coup CSV; everything else is counted
# here. Prints the rows --evenings-csv should hold.
recompute_file_evenings() {  # PERMANENCE COUPS_CSV N L T
  python3 - "$@" <<'EOF'
import csv, re, sys
path, coups_csv, n, loss, target = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
results = [int(t) for t in re.split(r"[,;\s]+", open(path).read()) if t]
rows = list(csv.DictReader(open(coups_csv)))
print("evening,file,first_coup,coups,bets,hits,pieces_staked,pieces_won,net,max_drawdown,ended_by")
r = 0
for k, first in enumerate(range(0, len(results), n)):
    block = results[first:first + n]
    coups = bets = hits = staked = won = peak = drawdown = 0
    ended = "end"
    for number in block:
        row = rows[r]; r += 1
        assert int(row["number"]) == number, (first, coups, row)
        assert int(row["coup"]) == coups + 1, (first, coups, row)  # the counter starts again
        stake, win = int(row["stake"]), int(row["win"])
        coups += 1; bets += stake > 0; hits += win > 0; staked += stake; won += win
        net = won - staked
        peak = max(peak, net); drawdown = max(drawdown, peak - net)
        if net <= -loss: ended = "loss"; break
        if net >= target: ended = "target"; break
        if coups == n: ended = "length"; break
    print(f"{k + 1},{path},{first + 1},{coups},{bets},{hits},{staked},{won},{won - staked},{drawdown},{ended}")
assert r == len(rows), "rows left in the per-coup CSV"
EOF
}

have_python=1
command -v python3 >/dev/null || have_python=0
real="$permanences/wiesbaden_t1.txt"
if [ -r "$real" ] && [ "$have_python" -eq 1 ]; then
  run --evening-length 300 --stop-loss 100 --target 50 --csv "$work/coups.csv" --evenings-csv "$work/evenings.csv" \
      --json "$real"
  check "real, cut: status" [ "$status" -eq 0 ]
  summary=$out
  recompute_file_evenings "$real" "$work/coups.csv" 300 100 50 >"$work/expected.csv"
  check "real, cut: recomputed" [ $? -eq 0 ]
  check "real, cut: every evening as recomputed" cmp -s "$work/evenings.csv" "$work/expected.csv"
  check "real, cut: some evenings end at each limit" \
    eval 'grep -q ",loss$" "$work/evenings.csv" && grep -q ",target$" "$work/evenings.csv"'
  count_end() { tail -n +2 "$work/evenings.csv" | grep -c ",$1$"; }
  check "real, cut: summary counts the ends" grep -q "\"ended_by\":{\"loss\":$(count_end loss),\"target\":$(count_end target),\"length\":$(count_end length),\"end\":$(count_end end)}" <<<"$summary"
  check "real, cut: one session per evening" grep -q "\"sessions\":$(($(wc -l <"$work/evenings.csv") - 1))," <<<"$summary"

  # One evening over the file: the stop-loss ends it where the net result of
  # the run without limits first reaches -100; the rest is not played.
  "$sim" --csv - "$real" >"$work/all.csv"
  drop_cr "$work/all.csv"
  stop=$(awk -F, 'NR > 1 && $5 >= 100 { print NR - 1; exit }' "$work/all.csv")
  run --stop-loss 100 --evenings-csv "$work/one.csv" "$real"
  check "real, one evening: status" [ "$status" -eq 0 ]
  check "real, one evening: ends at the limit" \
    eval '[ "$(tail -n +2 "$work/one.csv" | cut -d, -f2-4,11)" = "$real,1,$stop,loss" ]'
  check "real, one evening: summary" grep -Eq "^Coups: +$stop$" <<<"$out"
  check "real, one evening: final balance" grep -Eq "^Final balance: +$(awk -F, -v s="$stop" 'NR == s + 1 { print $6 }' "$work/all.csv") " <<<"$out"
else
  echo "SKIPPED: $real or python3 not found; no checks over a real permanence"
  skipped=1
fi

# A reset token is no result: it does not count towards N.
printf '1,2,R,3,4\n5,R,6,7,8\nR\n9,10\n' >"$work/resets.txt"
run --evening-length 4 --evenings-csv - "$work/resets.txt"
check "resets: status" [ "$status" -eq 0 ]
check "resets: blocks of 4 results" [ "$(tail -n +2 <<<"$out" | cut -d, -f1,3,4,11 | tr '\n' ' ')" = "1,1,4,length 2,5,4,length 3,9,2,end " ]
# Each file is cut on its own; a second file starts a new evening.
run --evening-length 3 --evenings-csv - "$work/resets.txt" "$data/worked_example.txt"
check "two files: second file from its first result" \
  grep -q "^5,$data/worked_example.txt,1,3," <<<"$out"

# Random sessions: each row's end agrees with its figures. A coup loses at
# most 7 pieces and wins at most 31, so a session ends within that much
# beyond its limit.
run --random 200 --sessions 3000 --seed 11 --stop-loss 150 --target 100 --threads 2 \
    --evenings-csv "$work/random.csv" --json
check "random: status" [ "$status" -eq 0 ]
summary=$out
check "random: every row agrees" awk -F, -v n=200 -v l=150 -v t=100 '
  NR == 1 { next }
  { rows++ }
  $1 != NR - 1 || $2 != "" || $3 != 1 || $9 != $8 - $7 { bad++ }
  $11 == "loss" && !($9 <= -l && $9 > -l - 7) { bad++ }
  $11 == "target" && !($9 >= t && $9 < t + 31) { bad++ }
  $11 == "length" && !($4 == n && $9 > -l && $9 < t) { bad++ }
  $11 == "end" || $4 > n { bad++ }
  { ended[$11]++ }
  END { exit !(rows == 3000 && bad == 0 && ended["loss"] > 0 && ended["target"] > 0 && ended["length"] > 0) }
' "$work/random.csv"
check "random: mean coups of the rows" grep -q "\"mean_coups\":$(awk -F, 'NR > 1 { s += $4 } END { printf "%.10g", s / (NR - 1) }' "$work/random.csv")," <<<"$summary"
run --random 200 --sessions 3000 --seed 11 --stop-loss 150 --target 100 --threads 1 --evenings-csv -
check "random: same rows on one thread" cmp -s <(cat <<<"$out") "$work/random.csv"
# The target raises the share ahead; the house edge stays where it is.
run --random 200 --sessions 3000 --seed 11 --target 100
check "random text: ends and share ahead" \
  eval 'grep -Eq "^  the win target +[0-9]+ \(" <<<"$out" && grep -q "ahead at the end: .* of sessions" <<<"$out" && grep -q "^House edge:" <<<"$out"'

# Bad calls: one line, status 2, nothing on standard output, no file.
cp "$data/worked_example.txt" "$work/input.txt"
for bad in "--stop-loss 0 $data/worked_example.txt" "--target -5 $data/worked_example.txt" \
           "--stop-loss abc $data/worked_example.txt" "--target 0x10 $data/worked_example.txt" \
           "--evening-length 0 $data/worked_example.txt" "--evening-length 10 --random 100" \
           "--stop-loss 5 --evening last" "--evenings-csv - --json $data/worked_example.txt" \
           "--evenings-csv - --csv - $data/worked_example.txt" \
           "--evenings-csv $work/input.txt $work/input.txt" \
           "--evenings-csv $work/same.csv --csv $work/same.csv $data/worked_example.txt"; do
  run $bad
  check "bad call '$bad': status" [ "$status" -eq 2 ]
  check "bad call '$bad': one line" [ "$(wc -l <"$work/err")" -eq 1 ]
  check "bad call '$bad': nothing on standard output" [ -z "$out" ]
done
check "bad calls: input kept" cmp -s "$work/input.txt" "$data/worked_example.txt"
check "bad calls: no csv" [ ! -e "$work/same.csv" ]
check "bad calls: no temporary file" no_temp_files

# Ctrl+C while both CSV files are being written removes both temporary files.
if on_windows; then
  not_on_windows "kill -INT ends Wine's process, it is no Ctrl+C to the Windows program: no check of an interrupted run"
  finish
fi
mkfifo "$work/slow_input"
env --default-signal=INT "$sim" --csv "$work/a.csv" --evenings-csv "$work/b.csv" "$work/slow_input" \
  </dev/null >/dev/null 2>&1 &
pid=$!
exec 3>"$work/slow_input"
printf '1,2,3\n' >&3
for _ in $(seq 50); do [ "$(find "$work" -name '.*.csv.tmp.*' | wc -l)" -eq 2 ] && break; sleep 0.1; done
check "interrupt: two temporary files while running" [ "$(find "$work" -name '.*.csv.tmp.*' | wc -l)" -eq 2 ]
kill -INT "$pid"
wait "$pid"
status=$?
exec 3>&-
check "interrupt: ended by the signal" [ "$status" -eq 130 ]
check "interrupt: no temporary file" no_temp_files
check "interrupt: no csv" eval '[ ! -e "$work/a.csv" ] && [ ! -e "$work/b.csv" ]'

finish
