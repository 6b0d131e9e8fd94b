#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tavolix-sim speaks its user's language: German where the system's is
# German, English otherwise, from one catalogue; JSON is the same in both.
# And the wildcards of a Windows command line, which the program expands.
# Usage: sim_language_test.sh TAVOLIX_SIM DATA_DIR PERMANENCE_DIR
set -u
sim=$1 data=$2 permanences=$3
. "$(dirname "$0")/sim_test_lib.sh"

run_german --help
if on_windows && ! grep -q '^Aufruf: ' <<<"$out"; then
  # Wine takes the display language from a locale the host has installed.
  not_on_windows "Wine gives no German display language without a German locale on the host: no German checks"
  german=0
else
  german=1
fi

if [ "$german" = 1 ]; then
  check "German help: status" [ "$status" -eq 0 ]
  check "German help: usage" grep -qx 'Aufruf: tavolix-sim \[OPTIONEN\] \[dateien...\]' <<<"$out"
  check "German help: options" grep -q '^  --stop-loss L  *Einen Abend' <<<"$out"
  check "German help: examples" grep -q '^      Abende zu 300 Coups, die bei 100 Stücken Minus' <<<"$out"
  check "German help: no English left" eval '! grep -Eq "Usage|Options:|Examples|Print this" <<<"$out"'
  if on_windows; then
    check "German help: the data folder" grep -Fq 'statt in %LOCALAPPDATA%\Tavolix' <<<"$out"
  else
    check "German help: the data folder" grep -Fq 'statt in $XDG_DATA_HOME/tavolix' <<<"$out"
  fi

  # A summary, in German with decimal commas.
  run_german --random 300 --sessions 10 --stop-loss 50
  check "German summary: status" [ "$status" -eq 0 ]
  check "German summary: sessions" grep -qx 'Partien:           10 mit je bis zu 300 Coups' <<<"$out"
  check "German summary: the edge" grep -Eq '^Hausvorteil:       [0-9]+,[0-9]{3} % \(Theorie 1/37 = 2,703 %\)$' <<<"$out"
  check "German summary: the ends" grep -Eq '^  die Verlustgrenze    [0-9]+ \([0-9]+,[0-9]{2} %\)$' <<<"$out"
  check "German summary: no English left" eval '! grep -Eq "Bets|Hits|House|session" <<<"$out"'
  run "$data/worked_example.txt"
  english=$out
  run_german "$data/worked_example.txt"
  check "German summary: as many lines as the English" [ "$(wc -l <<<"$out")" -eq "$(wc -l <<<"$english")" ]
  check "German summary: the final balance" grep -Eq '^Endsaldo:          [0-9]+ \(Anfang 1000\)$' <<<"$out"

  # Refusals: the options, the files, the parser's own.
  run_german --bogus
  check "German refusal: status" [ "$status" -eq 2 ]
  check "German refusal: unknown option" [ "$err" = "tavolix-sim: unbekannte Angabe: --bogus (siehe --help)" ]
  run_german --random 3 --csv x.csv
  check "German refusal: options together" [ "$err" = "tavolix-sim: --csv geht nicht zusammen mit --random (siehe --help)" ]
  run_german --random
  check "German refusal: a missing value" [ "$err" = "tavolix-sim: --random braucht einen Wert (siehe --help)" ]
  run_german --random x
  check "German refusal: a bad value" \
    [ "$err" = "tavolix-sim: --random: „x“ ist keine ganze Zahl von 1 bis 18446744073709551615 (siehe --help)" ]
  run_german --excel "$data/worked_example.txt"
  check "German refusal: --excel alone" [ "$err" = "tavolix-sim: --excel geht nur zusammen mit --csv oder --evenings-csv (siehe --help)" ]
  run_german "$gwork/missing.txt"
  check "German refusal: a missing file" \
    [ "$err" = "tavolix-sim: „$gwork/missing.txt“ lässt sich nicht öffnen: Die Datei oder der Ordner existiert nicht" ]
  printf '1 2\n3 x 4\n' >"$gwork/bad.txt"
  run_german "$gwork/bad.txt"
  check "German refusal: a bad number" \
    [ "$err" = "tavolix-sim: Datei „$gwork/bad.txt“, Zeile 2, Spalte 3: „x“ ist keine Roulettezahl (0–36)." ]

  # A warning.
  if [ -r "$permanences/online_live_1.txt" ]; then
    run_german "$permanences/online_live_1.txt"
    check "German warning" [ "$err" = "tavolix-sim: Warnung: Datei „$permanences/online_live_1.txt“: 12 Zahlen wiederholen die 12 davor (ab Zahl 501). Überlappen sich dort zwei Seiten?" ]
  else
    echo "SKIPPED: the real permanences are not in $permanences; no German warning"
    skipped=1
  fi

  # The figures.
  run_german --figures "$data/worked_example.txt"
  check "German figures" grep -Eq '^Chi-Quadrat          [0-9]+,[0-9]{2} \(36 FG\)' <<<"$out"

  # JSON is the same in both languages (but for the time it took).
  untimed() { sed -E 's/,"seconds":[^,}]*,"coups_per_second":[^,}]*//' <<<"$1"; }
  for arguments in "--random 300 --sessions 5 --stop-loss 40" "$data/worked_example.txt" \
                   "--figures $data/worked_example.txt"; do
    # shellcheck disable=SC2086
    run --json $arguments
    english=$(untimed "$out")
    # shellcheck disable=SC2086
    run_german --json $arguments
    check "JSON the same in German: $arguments" [ "$(untimed "$out")" = "$english" ]
  done
fi

# The language as gettext chooses it: LANGUAGE first, unless the locale is
# C; then LC_ALL, LC_MESSAGES, LANG. (Windows: the display language.)
if on_windows; then
  not_on_windows "the language follows the display language, not the environment: no checks of the variables"
else
  language_of() {
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$sim" --bogus 2>&1 | grep -q 'unbekannte Angabe' &&
      echo German || echo English
  }
  while IFS='|' read -r variables wanted; do
    # shellcheck disable=SC2086
    check "language of $variables: $wanted" [ "$(language_of $variables)" = "$wanted" ]
  done <<'EOF_CASES'
LANG=de_DE.UTF-8|German
LANG=C|English
LC_ALL=C LANG=de_DE.UTF-8|English
LC_MESSAGES=de_AT.UTF-8 LANG=en_US.UTF-8|German
LANGUAGE=de LANG=en_US.UTF-8|German
LANGUAGE=de LANG=C|English
LANGUAGE=fr:en LANG=de_DE.UTF-8|English
LC_ALL=fr_FR.UTF-8|English
EOF_CASES
fi

# Wildcards: a Windows console program expands them itself; on Linux the
# shell has, and a "*" that reaches the program is a name's own.
cp "$data/worked_example.txt" "$work/day1.txt"
cp "$data/stop_rules.txt" "$work/day2.txt"
run "$work/day1.txt" "$work/day2.txt"
both=$out
if on_windows; then
  # The folder's name has a blank: Wine quotes it on the command line, as a
  # player does, and the wildcard in it is expanded all the same.
  run "$work/day*.txt"
  check "wildcards: both files played" [ "$(grep -v '^Time' <<<"$out")" = "$(grep -v '^Time' <<<"$both")" ]
  pushd "$work" >/dev/null || exit 1
  run 'day?.txt'
  popd >/dev/null || exit 1
  check "wildcards: in the current folder" [ "$(grep -v '^Time' <<<"$out")" = "$(grep -v '^Time' <<<"$both")" ]
  run "$work/nothing*.txt"
  check "wildcards: none matching: refused" [ "$status" -eq 2 ]
  check "wildcards: none matching: named as typed" grep -qF "nothing*.txt" <<<"$err"
else
  run "$work/day*.txt"
  check "wildcards: not the program's on Linux" [ "$err" = "tavolix-sim: cannot open '$work/day*.txt': No such file or directory" ]
fi

finish
