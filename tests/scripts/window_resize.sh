#!/usr/bin/env bash
# The window can be resized and the sky takes the new size at once: after
# xdotool gives the 800x600 window 1000x700, the close box is drawn at the
# new top-right corner at its own size (a stretched old picture would put it
# elsewhere); F11 switches to full screen (the display's size, drawn at that
# size) and back; the window carries its class and icon for the desktop;
# Esc ends the program with status 0. A window manager (openbox) runs, as on
# any desktop: full screen is granted by it.
set -u
batch="$1"; window="$2"; src="$3"
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
command -v xwd >/dev/null || { echo "xwd missing"; exit 1; }
command -v openbox >/dev/null || { echo "openbox missing (tools/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null
      [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
app=""; xvfb=""; wm=""
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 1280x800 "$work" || exit 1
cd "$src"
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
X() { DISPLAY="$display" "$@"; }
X openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
sleep 1
ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy DISPLAY="$display" "$window" --window 800x600 >"$work/out.log" 2>&1 &
app=$!

# wait_size W H: until the program's window has that size.
wid=""
# Waits are bounded by time, not by tries: under a heavily loaded machine each
# try takes longer, and a healthy run returns at once anyway.
wait_size() {
  local end=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$end" ]; do
    kill -0 "$app" 2>/dev/null || return 1
    for w in $(X xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
      X xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $1x$2" && { wid=$w; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# close_box W: the window's picture shows the close box's top edge (colour
# 0096C8) from column W-18 to W-6 on row 13, and nothing of it at W-3.
close_box() {
  local w=$1 end=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$end" ]; do
    X xwd -id "$wid" -silent >"$work/shot.xwd" 2>/dev/null &&
      python3 - "$work/shot.xwd" "$w" <<'PY' && return 0
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
size, width, height, order, bpp, stride, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
masks = h[14:17]
pixels = size + 12 * ncolours
w = int(sys.argv[2])
def rgb(x, y):
    at = pixels + y * stride + x * (bpp // 8)
    v = int.from_bytes(data[at:at + bpp // 8], "little" if order == 0 else "big")
    out = 0
    for m in masks:
        shift = (m & -m).bit_length() - 1
        out = (out << 8) | ((v & m) >> shift)
    return out
ok = width == w and all(rgb(x, 13) == 0x0096C8 for x in (w - 18, w - 12, w - 6)) and rgb(w - 3, 13) != 0x0096C8
sys.exit(0 if ok else 1)
PY
    sleep 0.25
  done
  return 1
}

wait_size 800 600 || { echo "no 800x600 window appeared"; cat "$work/out.log"; exit 1; }
close_box 800 || { echo "the 800x600 window does not show its close box"; exit 1; }
X xprop -id "$wid" WM_CLASS | grep -q '"vizura", "vizura"' || { X xprop -id "$wid" WM_CLASS; echo "window class"; exit 1; }
X xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || { echo "no window icon"; exit 1; }
X xdotool windowsize "$wid" 1000 700
wait_size 1000 700 || { echo "the window did not take 1000x700"; cat "$work/out.log"; exit 1; }
close_box 1000 || { echo "after the resize the picture is not drawn at 1000x700"; exit 1; }
echo "resized to 1000x700"

# Without a window manager the keyboard follows the pointer: into the window.
pos=$(X xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r x y <<<"${pos:-100 50}"
X xdotool mousemove $((x + 500)) $((y + 350))
X xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.3
X xdotool key F11
wait_size 1280 800 || { echo "F11 did not give full screen"; cat "$work/out.log"; exit 1; }
close_box 1280 || { echo "full screen is not drawn at 1280x800"; exit 1; }
echo "full screen"
X xdotool windowactivate --sync "$wid" 2>/dev/null
X xdotool key F11
wait_size 1000 700 || { echo "F11 again did not give the window back"; exit 1; }
close_box 1000 || { echo "back in the window, the picture is not drawn at 1000x700"; exit 1; }
echo "window again"

for _ in $(seq 5); do
  pos=$(X xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  read -r x y <<<"${pos:-100 50}"
  X xdotool mousemove $((x + 500)) $((y + 350)) key Escape 2>/dev/null
  for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null || break
done
if kill -0 "$app" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
wait "$app"; code=$?
app=""
echo "exit code $code"
[ "$code" -eq 0 ] || { cat "$work/out.log"; exit 1; }
