#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/ctest_all on a small CTest project: it passes only when every chosen
# test ran and passed, and names each test that skipped its work, whether the
# test said so by its exit status or, like a Qt Test program, in its output.
#
# Usage: ctest_all_test.sh CTEST_ALL
set -u
ctest_all=${1:?usage: ctest_all_test.sh CTEST_ALL}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME fails COMMAND false)
add_test(NAME skips_by_status COMMAND sh -c "exit 77")
set_tests_properties(skips_by_status PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skips_by_output COMMAND echo "Totals: 3 passed, 0 failed, 1 skipped")
set_tests_properties(skips_by_output PROPERTIES SKIP_REGULAR_EXPRESSION "[1-9] skipped")
CMAKE
if ! cmake -S "$work" -B "$work/build" >"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log"
  exit 1
fi

# expect STATUS SKIPPED_NAMES CTEST_REGEX: the exit status and the tests named as skipped.
expect() {
  local want_status=$1 want_skipped=$2 regex=$3 status named
  "$ctest_all" "$work/build" -R "$regex" >"$work/out" 2>"$work/err"
  status=$?
  named=$(sed -n 's/^  //p' "$work/err" | sort | tr '\n' ' ')
  if [ "$status" -eq "$want_status" ] && [ "$named" = "$want_skipped" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: -R '$regex': status $status (want $want_status), skipped '$named' (want '$want_skipped')"
    cat "$work/out" "$work/err"
    failures=$((failures + 1))
  fi
}
expect 0 "" '^passes$'
expect 1 "skips_by_status " '^(passes|skips_by_status)$'
expect 1 "skips_by_output " '^skips_by_output$'
expect 1 "skips_by_output skips_by_status " '^skips_'
expect 8 "" '^fails$'
expect 8 "" '^no_such_test$'

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
