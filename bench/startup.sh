#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up with a large journal (a benchmark, not a test):
#   bench/startup.sh [build folder]   (default: build)
# The build folder needs -DTAVOLIX_BENCHMARKS=ON -DTAVOLIX_UI=ON. Writes a
# journal of EVENINGS (default 1,000) ended evenings of COUPS (default 300)
# coups with tavolix-make-journal, then starts tavolix on it and the minimal
# Qt Widgets program tavolix-minimal-window, alternately, RUNS times each
# (default 11), under Xvfb and openbox. A run lasts from just before the
# process is started until xdotool finds its main window mapped (polled
# without pause, the same for both); the program is then ended with SIGTERM
# (Tavolix ends its evening normally then, so no run finds an unfinished
# one). Prints both medians and their ratio; the goal is at most 1.3.
# UNMARKED=1 removes the journal's check mark before every start of tavolix,
# so that each start checks the whole file, as a start after a crash does.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tavolix="$build/ui/tavolix"
minimal="$build/bench/tavolix-minimal-window"
make_journal="$build/bench/tavolix-make-journal"

. "$(dirname "$0")/../tools/x_session.sh"
. "$(dirname "$0")/start_comparison.sh"
require_tools startup.sh Xvfb openbox xdotool xprop
open_scratch
start_x_session startup.sh

# On tmpfs where there is one: every coup is a committed transaction, and
# 300,000 of them waiting for a disk would take the better part of an hour.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  data=$(mktemp -d /dev/shm/tavolix-startup-XXXXXX)
  trap 'close_scratch; rm -rf "$data"' EXIT
  export XDG_DATA_HOME="$data"
fi
mkdir -p "$XDG_CONFIG_HOME"
journal="$XDG_DATA_HOME/tavolix"
write_journal "$journal"

# Microseconds from the start of PROGRAM to its window (title matching
# NAME) mapped.
time_start() {
  local program=$1 name=$2 t0 t1 pid
  before_start "$program"
  t0=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  wait_mapped "$pid" "$name" "$program"
  t1=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  echo $(((t1 - t0) / 1000))
}

compare_starts "tavolix, $evenings evenings in the journal" "minimal Qt Widgets program"
