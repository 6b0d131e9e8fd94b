#!/usr/bin/env bash
# Runs tavolix-sim as a user would: outputs, exit statuses, error lines, and
# that a failed run leaves no CSV file behind.
# Usage: sim_cli_test.sh TAVOLIX_SIM DATA_DIR PERMANENCE_DIR LONG_RUN_COUPS
# LONG_RUN_COUPS: random coups that take this build more than a second.
# TAVOLIX_PERMANENCE_DIR, when set, stands for PERMANENCE_DIR. Without the
# real permanence there the other checks still run; the script then exits
# with 77 (skipped) unless one of them failed.
set -u
sim=$1 data=$2 permanences=${TAVOLIX_PERMANENCE_DIR:-$3} long_run=${4:-500000000}
. "$(dirname "$0")/sim_test_lib.sh"


# The golden CSV: two series with a "Reset" between them.
run --csv "$work/coups.csv" "$data/worked_example.txt" "$data/stop_rules.txt"
check "golden csv: status" [ "$status" -eq 0 ]
check "golden csv: content" cmp -s "$work/coups.csv" "$data/two_series.csv"
check "golden csv: quiet" [ -z "$out$err" ]
check "golden csv: no temporary file" no_temp_files

# Standard output gives the same bytes as a file, line ends included.
"$sim" --csv - "$data/worked_example.txt" "$data/stop_rules.txt" >"$work/stdout.csv" 2>/dev/null
check "csv to standard output: the same bytes as the file" cmp -s "$work/stdout.csv" "$work/coups.csv"

# A file name that Excel would run as a formula is written so that Excel
# reads it as text; a name that is a plain number stays as it is.
cp "$data/worked_example.txt" "$work/=HYPERLINK(1).txt"
cp "$data/worked_example.txt" "$work/-12"
pushd "$work" >/dev/null || exit 1
run --evenings-csv - "=HYPERLINK(1).txt"
check "formula-like file name: status" [ "$status" -eq 0 ]
check "formula-like file name: as text" grep -Fqx "1,\"'=HYPERLINK(1).txt\",1,8,2,1,11,36,25,5,end" <<<"$out"
run --evenings-csv - -- -12
check "number-like file name: as it is" grep -Fqx "1,-12,1,8,2,1,11,36,25,5,end" <<<"$out"

# The same for Excel: byte-order mark, ";", CRLF, and the same guard, also
# for names that start with "+", "-" or "@" or hold the separator.
cp "$data/worked_example.txt" "$work/+SUM(1;2).txt"
cp "$data/worked_example.txt" "$work/@x.txt"
cp "$data/worked_example.txt" "$work/Müller; Tisch 2.txt"
cp "$data/worked_example.txt" "$work/Müller, Tisch 2.txt"
excel_row() {
  "$sim" --excel --evenings-csv - -- "$1" >"$work/excel.csv" 2>"$work/err"
}
excel_row "=HYPERLINK(1).txt"
check "excel evenings: status" [ $? -eq 0 ]
check "excel evenings: mark, German names, ';' and CRLF" cmp -s <(head -1 "$work/excel.csv") \
  <(printf '\xEF\xBB\xBFAbend;Datei;Erster Coup;Coups;Sätze;Treffer;Gesetzte Stücke;Gewonnene Stücke;Ergebnis;Größter Rückgang;Beendet durch\r\n')
while IFS='|' read -r name field; do
  excel_row "$name"
  check "excel evenings: the name $name" [ "$(sed -n 2p "$work/excel.csv")" = "1;$field;1;8;2;1;11;36;25;5;end"$'\r' ]
done <<'EOF_NAMES'
=HYPERLINK(1).txt|"'=HYPERLINK(1).txt"
-12|-12
+SUM(1;2).txt|"'+SUM(1;2).txt"
@x.txt|"'@x.txt"
Müller; Tisch 2.txt|"Müller; Tisch 2.txt"
Müller, Tisch 2.txt|Müller, Tisch 2.txt
EOF_NAMES
run --csv - --evenings-csv "$work/plain-evenings.csv" "Müller; Tisch 2.txt"
check "plain evenings: a name with ';' as it is" grep -Fqx "1,Müller; Tisch 2.txt,1,8,2,1,11,36,25,5,end" \
  "$work/plain-evenings.csv"
popd >/dev/null || exit 1

# --excel for the coups: the plain rows with ";", a byte-order mark and CRLF,
# under German column names; read back as a permanence they play the same.
"$sim" --excel --csv "$work/coups-excel.csv" "$data/worked_example.txt" "$data/stop_rules.txt" 2>"$work/err"
check "excel coups: status" [ $? -eq 0 ]
check "excel coups: byte-order mark first" [ "$(head -c 3 "$work/coups-excel.csv" | od -An -tx1 | tr -d ' ')" = efbbbf ]
check "excel coups: every line ends in CRLF" [ "$(grep -c $'\r$' "$work/coups-excel.csv")" -eq "$(wc -l <"$work/coups-excel.csv")" ]
check "excel coups: German column names" \
  [ "$(head -1 "$work/coups-excel.csv")" = $'\xEF\xBB\xBF''Coup;Zahl;Einsatz;Gewinn;Netto eingesetzt;Saldo;Nächster Satz'$'\r' ]
check "excel coups: otherwise the plain rows with ';'" \
  cmp -s <(tail -n +2 "$work/coups-excel.csv" | tr -d '\r' | tr ';' ',') <(tail -n +2 "$data/two_series.csv")
"$sim" --excel --csv "$work/one-excel.csv" "$data/worked_example.txt" 2>"$work/err"
"$sim" --csv "$work/one-again.csv" "$work/one-excel.csv" 2>"$work/err"
"$sim" --csv "$work/one-plain.csv" "$data/worked_example.txt" 2>"$work/err"
check "excel coups: read back, the same coups" cmp -s "$work/one-again.csv" "$work/one-plain.csv"

# Standard input and the summary.
"$sim" - <"$data/worked_example.txt" >"$work/out" 2>"$work/err"
status=$?
out=$(text "$work/out")
check "stdin: status" [ "$status" -eq 0 ]
for line in "Coups: *8$" "Bets: *2$" "Hits: *1$" "Pieces staked: *11$" "Pieces won: *36$" \
            "Net result: *\+25$" "Final balance: *1025 \(start 1000\)$" "Largest drawdown: *5$" \
            "House edge: *-227.273 %"; do
  check "summary: $line" grep -Eq "$line" <<<"$out"
done
run --start-balance 500 "$data/worked_example.txt"
check "start balance" grep -Eq "Final balance: *525 \(start 500\)" <<<"$out"

# The figures beside a fair wheel, over ten numbers counted by hand: the
# counts, the gap of each number, the hottest, the "Favoriten", the longest
# gap of the numbers that did not come, and the chances of a fair wheel.
printf '32 15 0 32 7 12 36 32 15 5\n' >"$work/ten.txt"
run --figures --span all --json "$work/ten.txt"
check "figures: status" [ "$status" -eq 0 ]
check "figures: counts" grep -q '"coups":10,"counts":\[1,0,0,0,0,1,0,1,0,0,0,0,1,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,0,0,0,1\]' <<<"$out"
check "figures: gaps" grep -q '"gaps":\[7,null,null,null,null,0,null,5,' <<<"$out"
check "figures: hottest" grep -q '"hottest":{"numbers":\[32\],"count":3,' <<<"$out"
check "figures: favoriten" grep -q '"favoriten":{"value":2,"expected":[0-9.]*,"numbers":\[15,32\]' <<<"$out"
check "figures: longest gap" grep -q '"longest_gap":{"numbers":\[1,2,3,4,6,.*\],"gap":10,"not_in_span":true,' <<<"$out"
check "figures: chi-square of the counts" grep -Eq '"chi_square":\{"value":56\.(6|59999)[0-9]*,"df":36,' <<<"$out"
run --figures "$work/ten.txt"
check "figures: text" grep -Eq '^hottest +32: 3 times +fair wheel [0-9.]+, as many or more: [0-9.]+ %$' <<<"$out"
check "figures: the next coup's chance" grep -q "every number has the chance 1/37" <<<"$out"
run --figures --span 111 --json "$data/worked_example.txt" "$work/ten.txt"
check "figures: files one after the other" grep -q '^{"span":111,"coups":18,' <<<"$out"
run --figures --span 50 "$work/ten.txt"
check "figures: a span of its own refused" [ "$status" -eq 2 ]
run --figures --random 10
check "figures: no random coups" [ "$status" -eq 2 ]
run --span 37 "$work/ten.txt"
check "figures: --span alone refused" [ "$status" -eq 2 ]

# Bad input: one line, status 2, no CSV file created, an old one untouched.
printf '1,2\n3,40,5\n' >"$work/bad.txt"
run --csv "$work/new.csv" "$work/bad.txt"
check "bad token: status" [ "$status" -eq 2 ]
check "bad token: message" [ "$err" = "$work/bad.txt:2:3: '40' is not a roulette number (0-36)" ]
check "bad token: no csv" [ ! -e "$work/new.csv" ]
check "bad token: no temporary file" no_temp_files
echo "old content" >"$work/old.csv"
run --csv "$work/old.csv" "$data/worked_example.txt" "$work/bad.txt"
check "bad second file: status" [ "$status" -eq 2 ]
check "bad second file: old csv kept" [ "$(cat "$work/old.csv")" = "old content" ]
check "bad second file: no temporary file" no_temp_files

cp "$data/worked_example.txt" "$work/evening.txt"
ln -s "$work/evening.txt" "$work/link.txt"
for target in evening.txt link.txt; do
  run --csv "$work/$target" "$work/evening.txt"
  check "csv onto the input ($target): status" [ "$status" -eq 2 ]
  check "csv onto the input ($target): one line" [ "$(wc -l <"$work/err")" -eq 1 ]
  check "csv onto the input ($target): input kept" cmp -s "$work/evening.txt" "$data/worked_example.txt"
done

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
# (Wine hands a Windows program Linux's /dev/full as it is.)
run --csv /dev/full "$data/worked_example.txt"
check "unwritable csv: status" [ "$status" -eq 1 ]
check "unwritable csv: message" grep -q "No space left on device" <<<"$err"
check "unwritable csv: device kept" [ -c /dev/full ]
run --csv "$work/no/such/folder/x.csv" "$data/worked_example.txt"
check "csv in missing folder: status" [ "$status" -eq 1 ]

# A summary that cannot be written, whether standard output is buffered in
# blocks (a file) or in lines (a terminal): status 1 and one line.
bufferings=("" "stdbuf -oL")
if on_windows; then
  not_on_windows "stdbuf cannot change the buffering of a Windows program's C library: the summary to a full device only as it comes"
  bufferings=("")
fi
if command -v stdbuf >/dev/null; then
  for buffering in "${bufferings[@]}"; do
    for call in "$data/worked_example.txt" "--json $data/worked_example.txt" "--random 1000 --sessions 3"; do
      # stdbuf preloads a library, which a sanitized build must tolerate.
      ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
        $buffering "$sim" $call >/dev/full 2>"$work/err"
      status=$?
      name="summary to a full device ($buffering $call)"
      check "$name: status" [ "$status" -eq 1 ]
      check "$name: one line" [ "$(text "$work/err")" = "tavolix-sim: cannot write the summary: No space left on device" ]
    done
  done
else
  echo "SKIPPED: stdbuf not found; no checks of an unwritable summary"
  skipped=1
fi

# Hostile input: every case one clear line (or a plain result), never a crash.
: >"$work/empty.txt"
run --json "$work/empty.txt"
check "empty file: status" [ "$status" -eq 2 ]
check "empty file: message" [ "$err" = "tavolix-sim: '$work/empty.txt' holds no roulette number" ]
head -c 65536 /dev/urandom >"$work/garbage.bin"
printf '\x00\xff\x01' >>"$work/garbage.bin"
run --csv "$work/garbage.csv" "$work/garbage.bin"
check "binary garbage: status" [ "$status" -eq 2 ]
check "binary garbage: one line" [ "$(wc -l <"$work/err")" -eq 1 ]
check "binary garbage: printable" eval '! grep -q "[^[:print:]]" "$work/err"'
check "binary garbage: no csv" [ ! -e "$work/garbage.csv" ]
awk 'BEGIN { for (i = 0; i < 2000000; i++) printf "%d,", i % 37; printf "7\n" }' >"$work/long_line.txt"
run --json "$work/long_line.txt"
check "line of 5 MB: status" [ "$status" -eq 0 ]
check "line of 5 MB: every number" grep -q '"coups":2000001,' <<<"$out"
{ printf '1,2\n'; head -c 3000000 /dev/zero | tr '\0' '7'; printf '\n'; } >"$work/huge_number.txt"
run "$work/huge_number.txt"
check "number of 3 million digits: status" [ "$status" -eq 2 ]
check "number of 3 million digits: short message" [ "$err" = "$work/huge_number.txt:2:1: '7777777777777777777777777777777777777777...' is not a roulette number (0-36)" ]
{ printf '5,'; head -c 4000 /dev/zero | tr '\0' '0'; printf '36\n'; } >"$work/zeros.txt"
run --json "$work/zeros.txt"
check "leading zeros by the thousand: status" [ "$status" -eq 0 ]
check "leading zeros by the thousand: read as 36" grep -q '"coups":2,' <<<"$out"
run "$data/worked_example.txt/not_a_folder"
check "path through a file: status" [ "$status" -eq 2 ]
# Windows knows no such path, and says so in its own words.
if on_windows; then reason="No such file or directory"; else reason="Not a directory"; fi
check "path through a file: one line" [ "$err" = "tavolix-sim: cannot open '$data/worked_example.txt/not_a_folder': $reason" ]

# start_on_fifo NAME LAUNCHER...: a --csv run into $work/NAME.csv in the
# background, started through LAUNCHER, reading numbers that this shell
# writes to descriptor 3; returns once the temporary file is there. Sets pid.
start_on_fifo() {
  local name=$1; shift
  rm -f "$work/slow_input"
  mkfifo "$work/slow_input"
  "$@" "$sim" --csv "$work/$name.csv" "$work/slow_input" </dev/null >/dev/null 2>&1 &
  pid=$!
  exec 3>"$work/slow_input"
  printf '1,2,3,4,5,6,7\n' >&3
  for _ in $(seq 50); do [ -n "$(find "$work" -name ".$name.csv.tmp.*")" ] && break; sleep 0.1; done
  check "$name: temporary file while running" [ -n "$(find "$work" -name ".$name.csv.tmp.*")" ]
}

if on_windows; then
  not_on_windows "kill -INT ends Wine's process, it is no Ctrl+C to the Windows program, and Windows has no hang-up: no checks of an interrupted run"
else
# Ctrl+C while the CSV is being written: no temporary file, no CSV file.
# (A background job of a script starts with SIGINT ignored; at a prompt
# Ctrl+C meets the default handling.)
start_on_fifo interrupted env --default-signal=INT
kill -INT "$pid"
wait "$pid"
status=$?
exec 3>&-
check "interrupt: ended by the signal" [ "$status" -eq 130 ]
check "interrupt: no temporary file" no_temp_files
check "interrupt: no csv" [ ! -e "$work/interrupted.csv" ]

# Under nohup a hang-up stays ignored: the run goes on to a complete CSV.
start_on_fifo hangup nohup
kill -HUP "$pid"
printf '8,9\n' >&3
exec 3>&-
wait "$pid"
status=$?
check "hang-up under nohup: status" [ "$status" -eq 0 ]
check "hang-up under nohup: every row" [ "$(tail -n +2 "$work/hangup.csv" | cut -d, -f2 | tr '\n' ,)" = "1,2,3,4,5,6,7,8,9," ]
check "hang-up under nohup: no temporary file" no_temp_files
fi

# Permanences as casinos, trackers and Excel leave them: every layout plays
# as the same numbers in a plain list, the newest first turned round.
printf '5 0 10 36 7\n' >"$work/plain.txt"
run --csv - "$work/plain.txt"
plain_rows=$out
printf '\xef\xbb\xbfRunde;Zahl;Farbe\r\n1;5;rot\r\n2;0;gr\xfcn\r\n3;10;schwarz\r\n4;36;rot\r\n5;7;rot\r\n' >"$work/excel.csv"
printf '[{"number": 5}, {"number": 0}, {"number": "10"}, {"number": 36}, {"number": 7}]' >"$work/tracker.json"
printf 'Spielbank Wiesbaden, Tisch 5, 19.04.2024\n5,0\nSpielbank Wiesbaden, Tisch 5, 20.04.2024\n10,36,7\n' >"$work/blocks.txt"
for layout in excel.csv tracker.json blocks.txt; do
  run --csv - "$work/$layout"
  check "layout $layout: status" [ "$status" -eq 0 ]
  check "layout $layout: played as the plain list" [ "$out" = "$plain_rows" ]
done
printf '7 36 10 0 5\n' >"$work/newest_first.txt"
run --csv - --newest-first "$work/newest_first.txt"
check "newest first: turned round" [ "$out" = "$plain_rows" ]
printf 'Zahl;Farbe\n5;rot\n17;rot\n' >"$work/contradiction.csv"
run "$work/contradiction.csv"
check "colour against its number: status" [ "$status" -eq 2 ]
check "colour against its number: line and column" [ "$err" = "$work/contradiction.csv:3:4: 'rot' in column 'Farbe' contradicts the number of its row" ]
printf '1\n00\n' >"$work/american.txt"
run "$work/american.txt"
check "double zero: status" [ "$status" -eq 2 ]
check "double zero: said as such" grep -q "^$work/american.txt:2:1: '00' is the double zero of an American wheel" <<<"$err"
if [ -r "$permanences/online_live_1.txt" ]; then
  run --json "$permanences/online_live_1.txt"
  check "overlapping pages: played" [ "$status" -eq 0 ]
  check "overlapping pages: said" [ "$err" = "tavolix-sim: warning: '$permanences/online_live_1.txt': 12 numbers repeat the 12 before them (session 1, from number 501): pages that overlap? Read all the same" ]
fi

# A real permanence: one row per result, and the last row agrees with the summary.
real="$permanences/wiesbaden_t1.txt"
if [ -r "$real" ]; then
  "$sim" --csv - "$real" >"$work/real.csv"
  check "real: status" [ $? -eq 0 ]
  drop_cr "$work/real.csv"
  check "real: rows" [ "$(wc -l <"$work/real.csv")" -eq 187631 ]
  numbers=$(tr -s ',\r\n' '\n\n\n' <"$real" | grep -c .)
  check "real: one row per result" [ "$numbers" -eq 187630 ]
  check "real: numbers in order" cmp -s <(tail -n +2 "$work/real.csv" | cut -d, -f2) <(tr -s ',\r\n' '\n\n\n' <"$real" | grep .)
  last_balance=$(tail -1 "$work/real.csv" | cut -d, -f6)
  run "$real"
  check "real: summary balance" grep -Eq "Final balance: *$last_balance " <<<"$out"
else
  echo "SKIPPED: $real not found; no checks over a real permanence"
  skipped=1
fi

# Random sessions.
without_timing() { sed -E 's/,"seconds":.*$//' <<<"$1"; }
run --random 2000 --sessions 300 --seed 5 --json --threads 1
one=$out
check "random: status" [ "$status" -eq 0 ]
for key in coups bets hits pieces_staked pieces_won net start_balance edge max_drawdown \
           longest_losing_streak by_size sessions mean stdev min p5 p25 median p75 p95 max \
           share_ahead share_ruined seconds coups_per_second; do
  check "random json: $key" grep -q "\"$key\":" <<<"$one"
done
check "random json: one object" grep -Eq '^\{"coups":600000,.*\}$' <<<"$one"
check "random json: no balance for many sessions" eval '! grep -q "\"balance\":" <<<"$one"'
run --random 2000 --sessions 300 --seed 5 --json --threads 2
check "random: same json on two threads" [ "$(without_timing "$out")" = "$(without_timing "$one")" ]
run --random 2000 --sessions 300 --seed 6 --json
check "random: another seed differs" [ "$(without_timing "$out")" != "$(without_timing "$one")" ]
run --random 5000 --start-balance 200 --json
check "random single: balance" grep -Eq '"start_balance":200,"balance":-?[0-9]+,' <<<"$out"
run --random 1000 --sessions 50
check "random text: sessions line" grep -Eq "^Sessions: +50 of 1000 coups each$" <<<"$out"
check "random text: distribution" grep -q "median" <<<"$out"

run --help
check "help: status" [ "$status" -eq 0 ]
check "help: examples" grep -q -- "--random 300 --sessions 100000 --json" <<<"$out"
run --version
check "version: status" [ "$status" -eq 0 ]
check "version: 'tavolix-sim X.Y.Z'" grep -Eqx 'tavolix-sim [0-9]+\.[0-9]+\.[0-9]+' <<<"$out"
for bad in "--random abc" "--random 0" "--random -5" "--random 10 --threads 0" "--sessions 5 x.txt" \
            "--random 10 $data/worked_example.txt" "--random 10 --csv out.csv" "--seed 1 x.txt" \
            "--json --csv - $data/worked_example.txt" "--random 99999999999999999999999" \
            "--excel $data/worked_example.txt" "--excel --random 10" "--excel --figures $data/worked_example.txt"; do
  run $bad
  check "bad call '$bad': status" [ "$status" -eq 2 ]
  check "bad call '$bad': one line" [ "$(wc -l <"$work/err")" -eq 1 ]
  check "bad call '$bad': nothing on standard output" [ -z "$out" ]
done

# The progress bar: only on a terminal, never in a pipe or a file.
"$sim" --random "$long_run" --sessions 2 >"$work/out" 2>"$work/err"
check "long run in a pipe: no progress" [ ! -s "$work/err" ]
# On the terminal the progress line is wiped before anything else is written
# there, and it stays away while the rows go to the same terminal.
# line_after_wipe TEXT: TEXT stands at the start of its line in the
# typescript, or right after the progress line was wiped.
line_after_wipe() {
  local line
  line=$(grep -a -F -- "$1" "$work/typescript")
  [ "${line##*$'\r\e[K'}" = "$1"$'\r' ]
}
if on_windows; then
  not_on_windows "the pseudo-terminal of script is no console to a Windows program under Wine: no checks of the progress line on a terminal"
elif command -v script >/dev/null; then
  script -qefc "$sim --random $long_run --sessions 2" "$work/typescript" >/dev/null 2>&1
  check "long run on a terminal: progress shown" grep -q "coups/s .* left" "$work/typescript"
  check "long run on a terminal: summary after the wipe" line_after_wipe "Sessions:          2 of $long_run coups each"
  script -qefc "$sim --quiet --random $long_run --sessions 2" "$work/typescript" >/dev/null 2>&1
  check "--quiet: no progress" eval '! grep -q " left" "$work/typescript"'

  # Input that needs seconds: its rows wait for a reader that sleeps first.
  awk 'BEGIN { for (i = 0; i < 200000; i++) printf "%d\n", (i * 7) % 37 }' >"$work/big.txt"
  script -qefc "$sim --csv - $(printf %q "$work/big.txt")" "$work/typescript" 2>/dev/null | { sleep 2; cat >/dev/null; }
  check "rows on the terminal: every row" [ "$(grep -ac '^[0-9]*,' "$work/typescript")" -eq 200000 ]
  check "rows on the terminal: no progress" eval '! grep -aq " left" "$work/typescript"'
  # The same for the evening rows on standard output, of files and of random sessions.
  script -qefc "$sim --evenings-csv - --evening-length 1 $(printf %q "$work/big.txt")" "$work/typescript" 2>/dev/null |
    { sleep 2; cat >/dev/null; }
  check "evening rows on the terminal: every row" [ "$(grep -ac "^[0-9]*,$work/big.txt," "$work/typescript")" -eq 200000 ]
  check "evening rows on the terminal: no progress" eval '! grep -aq " left" "$work/typescript"'
  script -qefc "$sim --random $long_run --sessions 2 --evenings-csv -" "$work/typescript" >/dev/null 2>&1
  check "session rows on the terminal: both rows" [ "$(grep -ac '^[12],' "$work/typescript")" -eq 2 ]
  check "session rows on the terminal: no progress" eval '! grep -aq " left" "$work/typescript"'
  rm -f "$work/slow_rows"
  mkfifo "$work/slow_rows"
  { sleep 2; cat >/dev/null; } <"$work/slow_rows" &
  script -qefc "$sim --csv $(printf %q "$work/slow_rows") $(printf %q "$work/big.txt") $(printf %q "$work/bad.txt")" "$work/typescript" >/dev/null 2>&1
  wait $!
  check "error during a long run: progress shown" grep -aq " left" "$work/typescript"
  check "error during a long run: line after the wipe" line_after_wipe "$work/bad.txt:2:3: '40' is not a roulette number (0-36)"
else
  echo "SKIPPED: script not found; no checks on a terminal"
  skipped=1
fi

finish
