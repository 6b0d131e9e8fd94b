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

for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "window_monkey: $tool is missing; tools/deps.sh test installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- X server and window manager. ------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "window_monkey: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"

openbox </dev/null >"$work/openbox.log" 2>&1 &
pids+=($!)
wm=""
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    wm=yes
    break
  fi
  sleep 0.1
done
if [ -z "$wm" ]; then
  echo "window_monkey: openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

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
