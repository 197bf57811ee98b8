#!/usr/bin/env bash
# The real window: vizura opens full-screen on a virtual X display, draws,
# and Esc ends it with exit code 0.
set -u
batch="$1"; window="$2"; src="$3"
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
work=$(mktemp -d)
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
app=""; xvfb=""
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x800 "$work" || exit 1
cd "$src"
# The window's system libraries (D-Bus, X11) keep allocations to the end;
# leak checking stays on for everything that runs headless.
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
DISPLAY="$display" ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy "$window" >"$work/out.log" 2>&1 &
app=$!
# Wait for the full-screen window (SDL may map a short-lived window first).
wid=""; geometry=""
end=$((SECONDS + 90))  # bounded by time: a loaded machine makes each try slower
while [ "$SECONDS" -lt "$end" ]; do
  kill -0 "$app" 2>/dev/null || break
  for w in $(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    g=$(DISPLAY="$display" xdotool getwindowgeometry "$w" 2>/dev/null) || continue
    if echo "$g" | grep -q "Geometry: 1280x800"; then wid=$w; geometry=$g; fi
  done
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then echo "no full-screen window appeared"; cat "$work/out.log"; exit 1; fi
echo "$geometry"
sleep 1
# Without a window manager the keyboard follows the pointer.
for _ in $(seq 5); do
  DISPLAY="$display" xdotool mousemove 400 300 key Escape 2>/dev/null
  for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null || break
done
if kill -0 "$app" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
wait "$app"; code=$?
echo "exit code $code"
[ "$code" -eq 0 ]
