# Sourced by the tests that need a desktop: a private X server (Xvfb, on the
# first free display) with the openbox window manager.
#
# start_x_session LABEL
#   Needs $work (a scratch folder) and the array pids (processes the caller
#   ends on exit). Exports DISPLAY, QT_QPA_PLATFORM=xcb and private XDG
#   folders. Returns 1, with the server's or the window manager's log on
#   standard error, when either does not come up.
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
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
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
