#!/usr/bin/env bash
# The real window: vizura opens full-screen on a virtual X display, draws,
# and Esc ends it with exit code 0.
set -u
batch="$1"; window="$2"; src="$3"
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$work"' EXIT
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
cd "$src"
DISPLAY="$display" SDL_AUDIODRIVER=dummy "$window" >"$work/out.log" 2>&1 &
app=$!
wid=""
for _ in $(seq 100); do
  wid=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$wid" ]; then echo "no window appeared"; cat "$work/out.log"; exit 1; fi
geometry=$(DISPLAY="$display" xdotool getwindowgeometry "$wid")
echo "$geometry"
echo "$geometry" | grep -q "Geometry: 1280x800" || { echo "window is not full-screen"; exit 1; }
sleep 1
DISPLAY="$display" xdotool mousemove --window "$wid" 400 300 windowfocus --sync "$wid" key Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
wait "$app"; code=$?
echo "exit code $code"
[ "$code" -eq 0 ]
