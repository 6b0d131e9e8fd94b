# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run tavolix-sim as a user would. Needs $sim (the
# program). Makes the scratch folder $work (removed on exit) and the counts.
#
# check NAME CONDITION...   counts a check; prints "FAIL: NAME" when it fails
# run ARGS...               runs the program without input; sets status, out, err
# no_temp_files             no temporary output file left in $work
# finish                    the closing line; exit 1 on a failure, else 77
#                           when a check was skipped ($skipped=1), else 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0 skipped=0

check() {
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $name"; failures=$((failures + 1)); fi
}
run() {
  "$sim" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
no_temp_files() { [ -z "$(find "$work" -name '.*.tmp.*')" ]; }
finish() {
  echo "$passed passed, $failures failed, $skipped skipped"
  [ "$failures" -eq 0 ] || exit 1
  [ "$skipped" -eq 0 ] || exit 77
  exit 0
}
