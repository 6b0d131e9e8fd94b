#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt Test program of a cross build through its emulator (Wine) on
# Qt's offscreen platform, and prints its log. Wine passes no QT_*
# variable of this machine to the program, so the platform is named on its
# command line; and a Qt Test program's standard output does not reach
# Linux through Wine, so it writes its log to a file, printed here.
# Usage: run_qt_test.sh PROGRAM_RUNNER LOG_FILE
run=$1 log=$2
rm -f "$log"
"$run" -platform offscreen -o "$log,txt"
status=$?
if [ -f "$log" ]; then
  tr -d '\r' <"$log"
else
  echo "run_qt_test.sh: the program wrote no log (exit status $status)"
fi
exit $status
