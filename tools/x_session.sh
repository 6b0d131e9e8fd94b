# Sourced by the tests that need a desktop: a private X server (Xvfb, on the
# first free display) with the openbox window manager, a scratch folder, and
# the processes started for the test ended again on every way out; and what
# the tests that drive the real program with xdotool all need, written once.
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
#   log on standard error, when either does not come up in three tries.
# wait_for_exit PID
#   Waits (at most 20 s) until process PID has ended; sets status to its exit
#   status, or to "running".
#
# The checks of a test, and the program it drives:
# start_checks LABEL [NOTE]
#   Sets failures to 0. fail counts into it; abort and end_checks name LABEL,
#   with NOTE (e.g. the seed that repeats the run) in parentheses after it.
# fail MESSAGE
#   A failed check: "FAIL: MESSAGE" on standard error; the test goes on.
# abort MESSAGE
#   A failed check after which the test cannot go on: "FAIL: MESSAGE", the
#   screen saved to $outdir/aborted.png when the test keeps pictures in
#   $outdir, the program's output, and exit status 1.
# end_checks [SUMMARY]
#   With a failed check: their count and the program's output on standard
#   error, and exit status 1. Otherwise "LABEL: all checks passed", with
#   ": SUMMARY" after it.
# launch PROGRAM [ARGUMENT...]
#   Starts PROGRAM in the background, reading nothing, its output appended to
#   $work/tavolix.log (what abort and end_checks show); sets app to its pid
#   and adds it to pids.
#
# Windows, found by their title (a regular expression for xdotool):
# wait_for_window REGEX
#   Waits (at most 10 s) for a visible window titled REGEX; prints its id, or
#   nothing.
# wait_for_window_gone REGEX
#   Waits (at most 10 s) until no visible window is titled REGEX; returns 1
#   when one still is.
# activate_window ID
#   Makes window ID the active one and waits until it is; quietly does
#   nothing when the window manager will not.
# frame_geometry ID
#   Prints "x y width height" of window ID with its frame.
# wait_for_frame ID GEOMETRY
#   Waits (at most 10 s) until frame_geometry ID prints GEOMETRY (the window
#   manager has framed the window and the program fitted its outer size);
#   prints the frame geometry as it is then.
# client_geometry ID
#   Prints "x y width height" of window ID's client area (without frame).
#
# What the screen shows:
# screen_image GEOMETRY CLIENT_X CLIENT_Y FORMAT
#   The part GEOMETRY ("WxH+X+Y"; empty: all) of the screen as an image in
#   FORMAT on standard output, with the entry field of a table's window
#   blacked out: its caret blinks. CLIENT_X, CLIENT_Y: where that window's
#   client area begins in the part.
# settle_on COMMAND [ARGUMENT...]
#   Waits (at most 10 s) until what COMMAND prints (a print of the screen)
#   stays the same for 0.2 s: the program has done what it was sent.
# wait_until_changed BEFORE TENTHS COMMAND [ARGUMENT...]
#   Waits (at most TENTHS tenths of a second) until COMMAND prints something
#   other than BEFORE; returns 1 when it never did.
# compare_shots BEFORE AFTER NAME MESSAGE
#   Fails the check "MESSAGE (N pixels)" when the pictures BEFORE and AFTER
#   differ in any pixel, and keeps both as $outdir/NAME-before.png and
#   NAME-after.png when the test keeps pictures in $outdir.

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
  end_processes "${pids[@]}"
  rm -rf "$work"
}

# end_processes PID...: ends the processes and waits for them.
end_processes() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "$@"; do
    wait "$pid" 2>/dev/null || true
  done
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

x_session_tries=3

start_x_session() {
  local label=$1 try
  # With many tests starting and ending X servers at once (CTest on many
  # cores), a server now and then takes a display whose last server is just
  # going and is not reached: the window manager finds no display. Then a
  # new server, on another display.
  for try in $(seq "$x_session_tries"); do
    start_x_session_once "$label" "$try" && return 0
  done
  return 1
}

# One try of start_x_session; on failure its server and window manager are
# ended again and taken out of pids. The message comes with the last try.
start_x_session_once() {
  local label=$1 try=$2 server manager
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
  server=$!
  pids+=("$server")
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    failed_try "$try" "$label: Xvfb did not start:" "$work/xvfb.log" "$server"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    XDG_DATA_HOME="$work/data"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"

  openbox </dev/null >"$work/openbox.log" 2>&1 &
  manager=$!
  pids+=("$manager")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.1
  done
  failed_try "$try" "$label: openbox did not start:" "$work/openbox.log" "$manager" "$server"
  return 1
}

# failed_try TRY MESSAGE LOG PID...: ends the processes of a failed try and
# takes them out of pids; after the last try, MESSAGE and LOG on standard
# error.
failed_try() {
  local try=$1 message=$2 log=$3 pid gone kept=()
  shift 3
  end_processes "$@"
  if [ "$try" -eq "$x_session_tries" ]; then
    echo "$message" >&2
    cat "$log" >&2
  fi
  for pid in "${pids[@]}"; do
    for gone in "$@"; do
      [ "$pid" = "$gone" ] && continue 2
    done
    kept+=("$pid")
  done
  pids=("${kept[@]}")
}

start_checks() {
  checks_label=$1
  checks_note=${2:+ ($2)}
  failures=0
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

abort() {
  echo "FAIL: $*" >&2
  if [ -n "${outdir:-}" ]; then
    mkdir -p "$outdir"
    import -window root "$outdir/aborted.png" 2>/dev/null || true
    echo "$checks_label: the screen is in $outdir/aborted.png" >&2
  fi
  echo "$checks_label: aborted$checks_note; program output:" >&2
  cat "$work/tavolix.log" >&2
  exit 1
}

end_checks() {
  if [ "$failures" -ne 0 ]; then
    echo "$checks_label: $failures check(s) failed$checks_note; program output:" >&2
    cat "$work/tavolix.log" >&2
    exit 1
  fi
  echo "$checks_label: all checks passed${1:+: $1}"
}

launch() {
  "$@" </dev/null >>"$work/tavolix.log" 2>&1 &
  app=$!
  pids+=("$app")
}

wait_for_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

wait_for_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

activate_window() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}

frame_geometry() {
  local x y w h extents left right top bottom info
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

wait_for_frame() {
  local geometry=""
  for _ in $(seq 100); do
    geometry=$(frame_geometry "$1")
    [ "$geometry" = "$2" ] && break
    sleep 0.1
  done
  echo "$geometry"
}

client_geometry() {
  local info
  info=$(xwininfo -id "$1")
  awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
       /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}' <<<"$info"
}

screen_image() {
  local x=$2 y=$3
  import -window root ${1:+-crop "$1"} ppm:- |
    convert ppm:- -fill black -draw "rectangle $((x + 60)),$y $((x + 110)),$((y + 60))" "$4:-"
}

settle_on() {
  local now previous
  previous=$("$@")
  for _ in $(seq 50); do
    sleep 0.2
    now=$("$@")
    [ "$now" = "$previous" ] && return 0
    previous=$now
  done
}

wait_until_changed() {
  local before=$1 tenths=$2
  shift 2
  for _ in $(seq "$tenths"); do
    [ "$("$@")" != "$before" ] && return 0
    sleep 0.1
  done
  return 1
}

compare_shots() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  if [ "$differing" != 0 ]; then
    fail "$4 ($differing pixels)"
    if [ -n "${outdir:-}" ]; then
      mkdir -p "$outdir"
      cp "$1" "$outdir/$3-before.png"
      cp "$2" "$outdir/$3-after.png"
    fi
  fi
}
