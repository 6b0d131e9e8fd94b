#!/usr/bin/env bash
# Runs the window monkey test on a real X server: its own Xvfb on a free
# display, with the openbox window manager, on Qt's xcb platform. Stops the
# X server and the window manager again on every way out.
#
# Usage: window_monkey.sh WINDOW_MONKEY_TEST [TEST ARGUMENTS...]
# The test reads TAVOLIX_MONKEY_SEED, TAVOLIX_MONKEY_EVENTS,
# TAVOLIX_MONKEY_SECONDS and TAVOLIX_MONKEY_TRACE from the environment.
set -euo pipefail

binary=${1:?usage: window_monkey.sh WINDOW_MONKEY_TEST [TEST ARGUMENTS...]}
shift

. "$(dirname "$0")/../../tools/x_session.sh"
require_tools window_monkey Xvfb openbox xdotool xprop
open_scratch

# --- X server and window manager. ------------------------------------------
start_x_session window_monkey || exit 1

# --- The test. ----------------------------------------------------------------
# In the background, so that an interrupt reaches the trap at once.
"$binary" "$@" </dev/null &
test_pid=$!
pids+=("$test_pid")
set +e
wait "$test_pid"
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "window_monkey: the test failed with status $status (the seed is named at its start)" >&2
fi
exit "$status"
