# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run tavolix-sim as a user would. Needs $sim (the
# program). Makes the scratch folder $work (removed on exit) and the counts.
#
# check NAME CONDITION...   counts a check; prints "FAIL: NAME" when it fails
# run ARGS...               runs the program without input; sets status, out, err
# no_temp_files             no temporary output file left in $work
# finish                    the closing line; exit 1 on a failure, else 77
#                           when a check was skipped ($skipped=1), else 0
# on_windows                true when $sim is a Windows program (run through
#                           Wine; the test's TAVOLIX_WINDOWS=1)
# not_on_windows WHY        says which checks are left out on Windows and why
# text FILE                 FILE's text; on Windows without the CR that the C
#                           library puts before each LF of a text stream
# drop_cr FILE...           takes those CRs out of the files (on Windows)
# run_german ARGS...        run, with the user's language German
# $gwork                    the folder for the files of German runs: $work,
#                           but on Windows one without umlauts (Wine reads
#                           the command line in ASCII under a German locale
#                           the host has not installed)
# The program speaks the user's language: the checks read its English, so
# the tests run with the English "C" locale (on Windows Wine takes the
# display language from it), and run_german sets a German one.
# $work's name has a space and umlauts, as a player's user folder may: the
# permanence files, --csv targets and data folders of the tests are in it.
unset LANGUAGE LC_MESSAGES
export LC_ALL=C.UTF-8 LANG=C.UTF-8
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work="$scratch/Jürgen Müller"
mkdir "$work"
failures=0 passed=0 skipped=0

check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $name"; failures=$((failures + 1)); fi
}
on_windows() { [ "${TAVOLIX_WINDOWS:-0}" = 1 ]; }
gwork=$work
if on_windows; then gwork="$scratch/plain"; mkdir "$gwork"; fi
not_on_windows() { echo "NOT ON WINDOWS: $1"; }
text() { if on_windows; then sed 's/\r$//' "$1"; else cat "$1"; fi; }
drop_cr() { if on_windows; then sed -i 's/\r$//' "$@"; fi; }
run() {
  "$sim" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  drop_cr "$work/out" "$work/err"
  out=$(cat "$work/out") err=$(cat "$work/err")
}
run_german() {
  env LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 "$sim" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  drop_cr "$work/out" "$work/err"
  out=$(cat "$work/out") err=$(cat "$work/err")
}
no_temp_files() { [ -z "$(find "$work" -name '.*.tmp.*')" ]; }
finish() {
  echo "$passed passed, $failures failed, $skipped skipped"
  [ "$failures" -eq 0 ] || exit 1
  [ "$skipped" -eq 0 ] || exit 77
  exit 0
}
