#!/usr/bin/env bash
# `vizura --window 800x600` opens an 800x600 window (not full screen) on a
# larger virtual display, draws into it, and Esc ends it with status 0.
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
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
DISPLAY="$display" ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy "$window" --window 800x600 >"$work/out.log" 2>&1 &
app=$!
wid=""
end=$((SECONDS + 90))  # bounded by time: a loaded machine makes each try slower
while [ "$SECONDS" -lt "$end" ]; do
  kill -0 "$app" 2>/dev/null || break
  for w in $(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    DISPLAY="$display" xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 800x600" && wid=$w
  done
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then echo "no 800x600 window appeared"; cat "$work/out.log"; exit 1; fi
sleep 1
# Without a window manager the keyboard follows the pointer: into the window.
pos=$(DISPLAY="$display" xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r x y <<<"${pos:-240 100}"
for _ in $(seq 5); do
  DISPLAY="$display" xdotool mousemove $((x + 400)) $((y + 300)) key Escape 2>/dev/null
  for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null || break
done
if kill -0 "$app" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
wait "$app"; code=$?
app=""
echo "exit code $code"
[ "$code" -eq 0 ] || { cat "$work/out.log"; exit 1; }
