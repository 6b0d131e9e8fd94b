#!/usr/bin/env bash
# Runs tavolix-sim as a user would: outputs, exit statuses, error lines, and
# that a failed run leaves no CSV file behind.
# Usage: sim_cli_test.sh TAVOLIX_SIM DATA_DIR PERMANENCE_DIR
set -u
sim=$1 data=$2 permanences=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0

check() {  # check NAME CONDITION...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $name"; failures=$((failures + 1)); fi
}
run() {  # run ARGS...: sets status, out, err
  "$sim" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
no_temp_files() { [ -z "$(find "$work" -name '.*.tmp.*')" ]; }

# The golden CSV: two series with a "Reset" between them.
run --csv "$work/coups.csv" "$data/worked_example.txt" "$data/stop_rules.txt"
check "golden csv: status" [ "$status" -eq 0 ]
check "golden csv: content" cmp -s "$work/coups.csv" "$data/two_series.csv"
check "golden csv: quiet" [ -z "$out$err" ]
check "golden csv: no temporary file" no_temp_files

# Standard input and the summary.
"$sim" - <"$data/worked_example.txt" >"$work/out" 2>"$work/err"
status=$?
out=$(cat "$work/out")
check "stdin: status" [ "$status" -eq 0 ]
for line in "Coups: *8$" "Bets: *2$" "Hits: *1$" "Pieces staked: *11$" "Pieces won: *36$" \
            "Net result: *\+25$" "Final balance: *1025 \(start 1000\)$" "Largest drawdown: *5$" \
            "House edge: *-227.273 %"; do
  check "summary: $line" grep -Eq "$line" <<<"$out"
done
run --start-balance 500 "$data/worked_example.txt"
check "start balance" grep -Eq "Final balance: *525 \(start 500\)" <<<"$out"

# Bad input: one line, status 2, no CSV file created, an old one untouched.
printf '1,2\n3,40,5\n' >"$work/bad.txt"
run --csv "$work/new.csv" "$work/bad.txt"
check "bad token: status" [ "$status" -eq 2 ]
check "bad token: message" [ "$err" = "$work/bad.txt:2: '40' is not a roulette number (0-36)" ]
check "bad token: no csv" [ ! -e "$work/new.csv" ]
check "bad token: no temporary file" no_temp_files
echo "old content" >"$work/old.csv"
run --csv "$work/old.csv" "$data/worked_example.txt" "$work/bad.txt"
check "bad second file: status" [ "$status" -eq 2 ]
check "bad second file: old csv kept" [ "$(cat "$work/old.csv")" = "old content" ]
check "bad second file: no temporary file" no_temp_files

run "$work/missing.txt"
check "missing file: status" [ "$status" -eq 2 ]
check "missing file: one line" [ "$err" = "tavolix-sim: cannot open '$work/missing.txt': No such file or directory" ]
run "$work"
check "directory: status" [ "$status" -eq 2 ]
check "directory: one line" [ "$err" = "tavolix-sim: cannot read '$work': Is a directory" ]
run --start-balance abc "$data/worked_example.txt"
check "bad start balance: status" [ "$status" -eq 2 ]
check "bad start balance: one line" [ "$(wc -l <"$work/err")" -eq 1 ]
run --no-such-option "$data/worked_example.txt"
check "bad option: status" [ "$status" -eq 2 ]
check "bad option: one line" [ "$(wc -l <"$work/err")" -eq 1 ]
run
check "no file: status" [ "$status" -eq 2 ]
run --csv /dev/full "$data/worked_example.txt"
check "unwritable csv: status" [ "$status" -eq 1 ]
check "unwritable csv: message" grep -q "No space left on device" <<<"$err"
check "unwritable csv: device kept" [ -c /dev/full ]
run --csv "$work/no/such/folder/x.csv" "$data/worked_example.txt"
check "csv in missing folder: status" [ "$status" -eq 1 ]

# A real permanence: one row per result, and the last row agrees with the summary.
real="$permanences/wiesbaden_t1.txt"
if [ -r "$real" ]; then
  "$sim" --csv - "$real" >"$work/real.csv"
  check "real: status" [ $? -eq 0 ]
  check "real: rows" [ "$(wc -l <"$work/real.csv")" -eq 187631 ]
  numbers=$(tr -s ',\r\n' '\n\n\n' <"$real" | grep -c .)
  check "real: one row per result" [ "$numbers" -eq 187630 ]
  check "real: numbers in order" cmp -s <(tail -n +2 "$work/real.csv" | cut -d, -f2) <(tr -s ',\r\n' '\n\n\n' <"$real" | grep .)
  last_balance=$(tail -1 "$work/real.csv" | cut -d, -f6)
  run "$real"
  check "real: summary balance" grep -Eq "Final balance: *$last_balance " <<<"$out"
else
  echo "note: $real not found; real-permanence checks skipped"
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
