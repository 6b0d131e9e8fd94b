# Sourced by the tests that need a desktop: a private X server (Xvfb, on the
# first free display) with the openbox window manager, a scratch folder, and
# the processes started for the test ended again on every way out.
#
# require_tools LABEL TOOL...
#   Exits with status 1, naming the first tool that is not on the PATH.
# open_scratch
#   Makes the scratch folder $work and the empty array pids. On exit, an
#   interrupt or a termination, every process in pids is ended and waited
#   for, and $work is removed.
# start_x_session LABEL
#   Needs open_scratch first. Exports DISPLAY, QT_QPA_PLATFORM=xcb and
#   private XDG folders. Returns 1, with the server's or the window manager's
#   log on standard error, when either does not come up.
# wait_for_exit PID
#   Waits (at most 20 s) until process PID has ended; sets status to its exit
#   status, or to "running".

require_tools() {
  local label=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$label: $tool is missing; tools/deps.sh test installs it" >&2
      exit 1
    fi
  done
}

open_scratch() {
  work=$(mktemp -d)
  pids=()
  trap close_scratch EXIT
  trap 'exit 130' INT TERM
}

close_scratch() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

wait_for_exit() {
  local pid=$1
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    status=running
    return 0
  fi
  status=0
  wait "$pid" || status=$?
}

start_x_session() {
  local label=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    echo "$label: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    XDG_DATA_HOME="$work/data"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"

  openbox </dev/null >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "$label: openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  return 1
}
