#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavolix-sim over the evening journal: the list, an evening played again
# coup by coup as the window showed it, the choice of the folder, and that
# the simulator reads the journal without ever changing it.
# Usage: sim_evenings_test.sh TAVOLIX_SIM MAKE_EVENING DATA_DIR
# MAKE_EVENING records an evening as the window would (tests/make_evening.cpp).
set -u
sim=$1 make_evening=$2 data=$3
. "$(dirname "$0")/sim_test_lib.sh"

# Nothing of the real home: every folder the programs may look at is ours.
export HOME="$work/home" XDG_DATA_HOME="$work/xdg" XDG_CONFIG_HOME="$work/config" TZ=UTC0
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
journal="$XDG_DATA_HOME/tavolix"
# The calls that read the folder of the environment; on Windows that is
# %LOCALAPPDATA%, which Wine sets itself from its own registry whatever this
# shell says, so there they are given the folder instead.
here=()
if on_windows; then
  here=(--data-dir "$journal")
  not_on_windows "Wine sets %LOCALAPPDATA% itself: the data folder given with --data-dir in place of the environment's (the journal tests check the Windows data folder)"
fi

# A listing of a folder's files with their contents' checksums.
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }

# No journal yet: said so, with an error status (most likely a wrong
# folder), and nothing created.
run "${here[@]}" --evenings
check "no journal: status" [ "$status" -eq 2 ]
check "no journal: nothing listed" [ -z "$out" ]
check "no journal: said so" grep -q "^tavolix-sim: no evenings recorded in '.*': it holds no evenings.sqlite3$" <<<"$err"
run "${here[@]}" --evenings --json
check "no journal: json status" [ "$status" -eq 2 ]
check "no journal: no json" [ -z "$out" ]
run --evenings --data-dir "$work/nowhere"
check "no journal in --data-dir: status" [ "$status" -eq 2 ]
check "no journal in --data-dir: said so" grep -q "nowhere': it holds no evenings.sqlite3$" <<<"$err"
# (Wine makes folders of its own for menus in $XDG_DATA_HOME.)
if on_windows; then created=$journal; else created=$XDG_DATA_HOME; fi
check "no journal: nothing created" [ ! -e "$created" ]

# Evening 1 has the numbers of two_series.csv, a "Reset" between its two
# series, and undos of a number, of a start balance and of a "Reset" on the
# way. Evening 2 changes the start balance before its seventh coup and was
# never ended; evening 3 is empty.
"$make_evening" "$journal" 1000 1700000000000 1700003600000 \
  1 2 17 U 3 4 5 7 3 8 S=300 U R R U 1 2 3 4 5 1 6 7 8 36 U >/dev/null
"$make_evening" "$journal" 1000 1700086400000 - 1 2 3 4 5 7 S=500 3 8 >/dev/null
"$make_evening" "$journal" 200 1700172800000 1700172860000 >/dev/null
before=$(snapshot "$journal")

run "${here[@]}" --evenings
check "list: status" [ "$status" -eq 0 ]
expected_list="    id  table  start                end                    coups      net   balance  date        casino
     3      1  2023-11-16 22:13:20  2023-11-16 22:14:20        0       +0       200  2023-11-16
     2      1  2023-11-15 22:13:20  unfinished                 8      +25       525  2023-11-15
     1      1  2023-11-14 22:13:20  2023-11-14 23:13:20       17      +38      1038  2023-11-14"
check "list: text" [ "$out" = "$expected_list" ]
# (On Windows a copy in a folder without umlauts: see $gwork.)
german_here=("${here[@]}")
if on_windows; then
  cp -r "$journal" "$gwork/journal"
  german_here=(--data-dir "$gwork/journal")
fi
run_german "${german_here[@]}" --evenings
german_list="   Nr.  Tisch  Beginn               Ende                   Coups    Netto     Saldo  Datum       Spielbank
     3      1  2023-11-16 22:13:20  2023-11-16 22:14:20        0       +0       200  2023-11-16
     2      1  2023-11-15 22:13:20  nicht beendet              8      +25       525  2023-11-15
     1      1  2023-11-14 22:13:20  2023-11-14 23:13:20       17      +38      1038  2023-11-14"
if on_windows && [ "$out" = "$expected_list" ]; then
  not_on_windows "Wine gives no German display language without a German locale on the host: no German list"
else
  check "list: text in German, in its columns" [ "$out" = "$german_list" ]
fi
TZ=XYZ-2 "$sim" "${here[@]}" --evenings >"$work/out"
drop_cr "$work/out"
check "list: local time" grep -q "^     1      1  2023-11-15 00:13:20  2023-11-15 01:13:20 " "$work/out"

# The figures of evening 1 are those of two_series.csv: 6 bets (stake > 0),
# 2 hits, 34 pieces staked, 72 won.
run "${here[@]}" --evenings --json
check "list json: status" [ "$status" -eq 0 ]
expected_json='[{"id":3,"table":1,"start":"2023-11-16 22:13:20","end":"2023-11-16 22:14:20","status":"ended","continued":0,"imported":false,"date":"2023-11-16","casino":null,"casino_table":null,"file":null,"coups":0,"bets":0,"hits":0,"pieces_staked":0,"pieces_won":0,"net":0,"final_balance":200},'\
'{"id":2,"table":1,"start":"2023-11-15 22:13:20","end":null,"status":"unfinished","continued":0,"imported":false,"date":"2023-11-15","casino":null,"casino_table":null,"file":null,"coups":8,"bets":2,"hits":1,"pieces_staked":11,"pieces_won":36,"net":25,"final_balance":525},'\
'{"id":1,"table":1,"start":"2023-11-14 22:13:20","end":"2023-11-14 23:13:20","status":"ended","continued":0,"imported":false,"date":"2023-11-14","casino":null,"casino_table":null,"file":null,"coups":17,"bets":6,"hits":2,"pieces_staked":34,"pieces_won":72,"net":38,"final_balance":1038}]'
check "list json: content" [ "$out" = "$expected_json" ]
run_german "${german_here[@]}" --evenings --json
check "list json: the same in German" [ "$out" = "$expected_json" ]
# An evening whose program still runs holds its lock, as this shell does now.
if on_windows; then
  not_on_windows "the shell's flock is no Windows lock: no check of an evening whose program still runs"
else
  exec 4<"$journal/evening-2.lock"
  flock 4
  run "${here[@]}" --evenings --json
  check "list json: open evening" grep -q '{"id":2,[^}]*"status":"open"' <<<"$out"
  run "${here[@]}" --evenings
  check "list text: open evening" grep -Eq '^     2      1  2023-11-15 22:13:20  open  ' <<<"$out"
  run_german "${here[@]}" --evenings
  check "list text: open evening in German, in its column" \
    grep -q '^     2      1  2023-11-15 22:13:20  läuft                      8      +25       525  2023-11-15$' <<<"$out"
  exec 4<&-
fi

# Played again: the coups that stand after the undos, exactly as a file run
# of the same numbers gives them, and an "R" row where the "Reset" stands.
run "${here[@]}" --evening 1 --csv "$work/evening1.csv"
check "replay: status" [ "$status" -eq 0 ]
check "replay: quiet" [ -z "$out$err" ]
check "replay: the rows of two_series.csv" cmp -s <(grep -v '^[0-9]*,R,' "$work/evening1.csv") "$data/two_series.csv"
check "replay: the Reset after coup 8" [ "$(sed -n 10p "$work/evening1.csv")" = "8,R,0,0,-25,1025," ]
check "replay: one Reset row" [ "$(grep -c ',R,' "$work/evening1.csv")" -eq 1 ]
# Its rows read back as a permanence play the evening coup for coup, in
# either form; the Excel form is the plain one with a byte-order mark, ";"
# and CRLF.
"$sim" --csv - "$work/evening1.csv" >"$work/again1.csv" 2>"$work/err"
drop_cr "$work/again1.csv"
check "round trip csv: read back quietly" [ ! -s "$work/err" ]
check "round trip csv: the same rows" cmp -s "$work/again1.csv" "$work/evening1.csv"
run "${here[@]}" --evening 1 --csv "$work/evening1-excel.csv" --excel
check "excel: status" [ "$status" -eq 0 ]
check "excel: the plain rows with a mark, German names, ';' and CRLF" \
  cmp -s <(printf '\xEF\xBB\xBFCoup;Zahl;Einsatz;Gewinn;Netto eingesetzt;Saldo;Nächster Satz\r\n'
           tail -n +2 "$work/evening1.csv" | sed 's/,/;/g; s/$/\r/') "$work/evening1-excel.csv"
"$sim" --csv - "$work/evening1-excel.csv" >"$work/again1-excel.csv" 2>"$work/err"
drop_cr "$work/again1-excel.csv"
check "round trip excel: read back quietly" [ ! -s "$work/err" ]
check "round trip excel: the same rows" cmp -s "$work/again1-excel.csv" "$work/evening1.csv"
"$make_evening" --export "$journal" 1 >"$work/evening1.txt"
drop_cr "$work/evening1.txt"
check "export: has its R line" grep -qx R "$work/evening1.txt"
"$sim" --csv - "$work/evening1.txt" >"$work/exported1.csv"
drop_cr "$work/exported1.csv"
check "export: same rows as the evening" cmp -s "$work/exported1.csv" "$work/evening1.csv"

# A new start balance moves the balance column from its coup on, and is no
# win or loss for the figures: the drawdown stays 5.
run "${here[@]}" --evening 2 --csv -
check "start balance: status" [ "$status" -eq 0 ]
expected_csv="coup,number,stake,win,net_staked,balance,next_bet
1,1,0,0,0,1000,
2,2,0,0,0,1000,
3,3,0,0,0,1000,
4,4,0,0,0,1000,
5,5,0,0,0,1000,1 2 3 4 5
6,7,5,0,5,995,1 2 3 4 5 7
7,3,6,36,-25,525,
8,8,0,0,-25,525,"
check "start balance: rows" [ "$out" = "$expected_csv" ]
"$make_evening" --export "$journal" 2 >"$work/evening2.txt"
"$sim" --csv - "$work/evening2.txt" >"$work/exported2.csv"
drop_cr "$work/evening2.txt" "$work/exported2.csv"
check "start balance: number, stake and win as the export" \
  cmp -s <(cut -d, -f2-4 "$work/exported2.csv") <(cut -d, -f2-4 <<<"$out")
run "${here[@]}" --evening 2
for line in "Coups: *8$" "Bets: *2$" "Hits: *1$" "Net result: *\+25$" "Final balance: *525 \(start 500\)$" \
            "Largest drawdown: *5$"; do
  check "start balance summary: $line" grep -Eq "$line" <<<"$out"
done
run "${here[@]}" --evening 2 --json
check "start balance json" grep -Eq '^\{"coups":8,.*"net":25,"start_balance":500,"balance":525,.*"max_drawdown":5,' <<<"$out"

run "${here[@]}" --evening last --json
check "last: status" [ "$status" -eq 0 ]
check "last: the empty evening 3" grep -Eq '^\{"coups":0,.*"start_balance":200,"balance":200,' <<<"$out"

# An evening at table 2 that was ended, continued and ended again: listed
# with its table, the continuation and its last end, and played again as a
# whole, exactly like one evening of all its actions.
"$make_evening" --table 2 "$work/continued" 1000 1700000000000 1700000060000 1 2 3 4 U 5 7 >/dev/null
"$make_evening" --continue "$work/continued" 1 1700000100000 1700000200000 3 8 S=600 12 U 20 >/dev/null
"$make_evening" "$work/whole" 1000 1700000000000 1700000200000 1 2 3 4 U 5 7 3 8 S=600 12 U 20 >/dev/null
run --evenings --data-dir "$work/continued" --json
check "continued: listed" grep -q '^\[{"id":1,"table":2,"start":"2023-11-14 22:13:20","end":"2023-11-14 22:16:40","status":"ended","continued":1,"imported":false,"date":"2023-11-14",[^}]*"coups":8,' <<<"$out"
run --evenings --data-dir "$work/continued"
check "continued: text list" grep -Eq '^     1      2  2023-11-14 22:13:20  2023-11-14 22:16:40        8 ' <<<"$out"
run --evening 1 --data-dir "$work/continued" --csv "$work/continued.csv"
"$sim" --evening 1 --data-dir "$work/whole" --csv "$work/whole.csv" >/dev/null
check "continued: the whole evening played" cmp -s "$work/continued.csv" "$work/whole.csv"
check "continued: all its coups" [ "$(wc -l <"$work/continued.csv")" -eq 9 ]
run --evening 1 --data-dir "$work/continued" --json
check "continued: figures of the whole evening" grep -Eq '^\{"coups":8,.*"start_balance":600,' <<<"$out"

# The figures beside a fair wheel count the numbers that stand, after the
# undos: the same as those numbers read from a permanence file.
run --figures --span all --evening 1 --data-dir "$work/continued" --json
check "figures of an evening: status" [ "$status" -eq 0 ]
check "figures of an evening: its 8 numbers" grep -q '^{"span":"all","coups":8,"counts":\[0,1,1,2,0,1,0,1,1,' <<<"$out"
printf '1 2 3 5 7 3 8 20\n' >"$work/standing.txt"
"$sim" --figures --span all --json "$work/standing.txt" >"$work/standing.json"
check "figures of an evening: as of its numbers in a file" [ "$out" = "$(text "$work/standing.json")" ]

# An imported evening as the window lists it: the casino's table, the day
# its file named, "imported" for its end, the casino, and in JSON the file.
"$make_evening" --import "$work/imported" 1700000000000 'Spielbank "Wiesbaden"' "Tisch 5" 19.4.24 wies.txt \
  1 2 3 R 4 >/dev/null
run --evenings --data-dir "$work/imported"
check "imported: text list" grep -Eq '^     1  Tisch 5  2023-11-14 22:13:20  imported +4 +[+-][0-9]+ +[0-9]+  2024-04-19  Spielbank "Wiesbaden"$' <<<"$out"
if ! on_windows; then
  run_german --evenings --data-dir "$work/imported"
  check "imported: text list in German" grep -Eq '^     1  Tisch 5  2023-11-14 22:13:20  importiert +4 ' <<<"$out"
fi
run --evenings --data-dir "$work/imported" --json
check "imported: json" grep -q '"continued":0,"imported":true,"date":"2024-04-19","casino":"Spielbank \\"Wiesbaden\\"","casino_table":"Tisch 5","file":"wies.txt","coups":4,' <<<"$out"

# A start balance set after the last coup counts in the final balance: the
# start balance in force plus the net result, in the list and the replay.
"$make_evening" "$work/late" 1000 1700000000000 1700000100000 1 2 3 4 5 7 8 9 S=500 >/dev/null
run --evenings --data-dir "$work/late" --json
check "late start balance: list" grep -q '"net":-18,"final_balance":482}' <<<"$out"
run --evenings --data-dir "$work/late"
check "late start balance: text list" grep -Eq ' -18 +482  2023-11-14$' <<<"$out"
run --evening last --data-dir "$work/late" --json
check "late start balance: replay" grep -Eq '"net":-18,"start_balance":500,"balance":482,' <<<"$out"

# A FIFO in place of a lock file: refused at once, with its name.
if on_windows; then
  not_on_windows "Windows has no FIFOs: no check of a FIFO in place of a lock file (the journal tests check a folder there)"
else
  "$make_evening" "$work/fifo" 1000 1700000000000 - 1 2 >/dev/null
  rm "$work/fifo/evening-1.lock"
  mkfifo "$work/fifo/evening-1.lock"
  timeout 20 "$sim" --evenings --data-dir "$work/fifo" >"$work/out" 2>"$work/err"
  status=$?
  check "fifo lock: no hang, an error" [ "$status" -eq 2 ]
  check "fifo lock: names it" grep -q "evening-1.lock is not a regular file" "$work/err"
fi

# Errors: one line on standard error, nothing on standard output, status 2.
printf 'SQLite format 3\0 but then nothing of the kind, not even close' >"$work/damaged.sqlite3"
mkdir "$work/damaged"
cp "$work/damaged.sqlite3" "$work/damaged/evenings.sqlite3"
# On Windows the first and the fifth read this test's journal, not Wine's own
# data folder, through --data-dir (in here).
for call in "${here[*]} --evening 99" "--evenings --data-dir $work/damaged" "--evening 1 --data-dir $work/damaged" \
            "--evening last --data-dir $work/empty" "${here[*]} --evening 1 --csv $journal/evenings.sqlite3" \
            "--evening 1 x.txt" "--evening 1 --random 5" "--evening 1 --start-balance 5" "--evening abc" \
            "--evening -1" "--evenings --csv x.csv" "--evenings --evening 1" "--data-dir $journal x.txt"; do
  run $call
  check "'$call': status" [ "$status" -eq 2 ]
  check "'$call': one line" [ "$(wc -l <"$work/err")" -eq 1 ]
  check "'$call': nothing on standard output" [ -z "$out" ]
done
run "${here[@]}" --evening 99
# Windows joins the folder and the file's name with its own separator.
on_windows && err=${err//\\//}
check "unknown id: message" [ "$err" = "tavolix-sim: no evening 99 in '$journal/evenings.sqlite3'" ]
run --evenings --data-dir "$work/damaged"
check "damaged: says so" grep -q "damaged" <<<"$err"
[ "$gwork" = "$work" ] || cp -r "$work/damaged" "$gwork/damaged"
run_german --evenings --data-dir "$gwork/damaged"
on_windows && err=${err//\\//}
if [ "$err" != "${err#*is damaged}" ] && on_windows; then
  not_on_windows "Wine gives no German display language without a German locale on the host: no German damage"
else
  check "damaged: says so in German" \
    [ "$err" = "tavolix-sim: das Abendjournal lässt sich nicht öffnen: „$gwork/damaged/evenings.sqlite3“: die Datei ist beschädigt" ]
fi
check "damaged: file kept as it was" cmp -s "$work/damaged/evenings.sqlite3" "$work/damaged.sqlite3"
check "damaged: nothing beside it" [ "$(ls -A "$work/damaged")" = "evenings.sqlite3" ]

# --data-dir reads that folder only; without it XDG_DATA_HOME counts, and
# HOME's .local/share when XDG_DATA_HOME is unset.
"$make_evening" "$work/elsewhere" 777 1700000000000 1700000001000 5 >/dev/null
"$make_evening" "$HOME/.local/share/tavolix" 888 1700000000000 1700000001000 6 7 >/dev/null
run --evenings --json --data-dir "$work/elsewhere"
check "data dir: its evening only" grep -Eq '^\[\{"id":1,[^]]*"final_balance":777\}\]$' <<<"$out"
run --evening last --data-dir "$work/elsewhere" --json
check "data dir: replay" grep -q '"coups":1,.*"balance":777,' <<<"$out"
if on_windows; then
  not_on_windows "no XDG_DATA_HOME nor HOME for the data folder: no checks of the choice between them"
else
  XDG_DATA_HOME="" "$sim" --evenings --json >"$work/out"
  check "home: its evening only" grep -Eq '^\[\{"id":1,[^]]*"coups":2,[^]]*"final_balance":888\}\]$' "$work/out"
  run --evenings --json
  check "xdg: the three evenings" grep -Eq '^\[\{"id":3,.*\{"id":1,' <<<"$out"
fi

# An action no game can play (from a damaged or foreign file) is left out
# with a warning; the rest of the evening plays.
if command -v sqlite3 >/dev/null; then
  "$make_evening" "$work/odd" 1000 1700000000000 - 1 2 3 >/dev/null
  sqlite3 "$work/odd/evenings.sqlite3" "INSERT INTO actions (evening, seq, code, at) VALUES (1, 3, 55, 0)"
  run --evening 1 --data-dir "$work/odd" --json
  check "unplayable action: status" [ "$status" -eq 0 ]
  check "unplayable action: the others played" grep -q '^{"coups":3,' <<<"$out"
  check "unplayable action: warning" \
    [ "$err" = "tavolix-sim: evening 1: 1 of its recorded actions could not be played and were left out" ]
  # A journal whose evenings were all deleted: said so, not an empty list.
  "$make_evening" "$work/emptied" 1000 1700000000000 1700000001000 5 >/dev/null
  sqlite3 "$work/emptied/evenings.sqlite3" "DELETE FROM actions; DELETE FROM evenings"
  run --evenings --data-dir "$work/emptied"
  check "no evenings left: status" [ "$status" -eq 0 ]
  check "no evenings left: said so" grep -q "^No evenings recorded in '.*emptied.evenings.sqlite3'\.$" <<<"$out"
  run --evenings --json --data-dir "$work/emptied"
  check "no evenings left: json" [ "$out" = "[]" ]
else
  echo "SKIPPED: sqlite3 not found; no check of an action that cannot be played"
  skipped=1
fi

check "the journal unchanged" [ "$(snapshot "$journal")" = "$before" ]

finish
