#!/usr/bin/env bash
# The real window against the headless runner: vizura on a virtual X display
# is driven with xdotool (open the "Zobraz" menu, switch the constellation
# figures, zoom with the wheel, find a star by a typed name, open the site
# list, Esc), the screen is
# grabbed with xwd after each step, and vizura-batch runs the same steps with
# the same date. The clock stands still, so the pictures must match pixel for
# pixel. With KEEP=1 the pictures and logs are kept in /tmp/e2e-keep.
set -u
batch="$1"; window="$2"; src="$3"
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 1; }
done
work=$(mktemp -d)
app=""; xvfb=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; [ -n "${KEEP:-}" ] && cp -r "$work" /tmp/e2e-keep; rm -rf "$work"' EXIT
width=1280; height=800
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb "${width}x${height}" "$work" || exit 1
export DISPLAY="$display"

# Both runs work on their own copy of the data. The first start makes the
# panorama's mask; the window gets the folder the headless run left, so it
# starts as a user's second start would.
mkdir "$work/w" "$work/b"
cp -r "$src/dataSk" "$work/b/dataSk"

# Text cell centres (rows and columns from 1); the menu bar starts at column
# 71 on a screen 1200 pixels wide or more.
cx() { echo $(( ($1 - 1) * 8 + 4 )); }
cy() { echo $(( ($1 - 1) * 14 + 7 )); }
zobraz_x=$(cx 84); miesta_x=$(cx 128); bar_y=$(cy 2); figures_y=$(cy 5)
home_x=640; home_y=400

# The steps: "move X Y", "click X Y", "wheel" (one notch away from the user),
# "find NAME" (F3 and the name typed: in the window with a typing slip taken
# back by Backspace), "shot NAME".
steps="shot start
move $zobraz_x $bar_y
click $zobraz_x $bar_y
shot menu
move $zobraz_x $figures_y
click $zobraz_x $figures_y
shot layer
move $home_x $home_y
wheel
shot zoom
find Sirius
shot find
move $miesta_x $bar_y
click $miesta_x $bar_y
shot sites"

# The headless run.
{
  echo "size $width $height"
  echo "today $(date +%F)"
  echo "mouse $home_x $home_y"
  # The first pass only draws the sky; the window keeps passing, so the
  # second one (which draws the pointer readout) is part of its start too.
  echo "pass"
  echo "pass"
  wheel=0
  while read -r what x y; do
    case "$what" in
      move) echo "mouse $x $y"; echo pass ;;
      click) echo "mouse $x $y 1"; echo pass; echo "mouse $x $y 0"; echo pass ;;
      wheel) wheel=$((wheel + 1)); echo "wheel $wheel"; echo pass ;;
      find) echo "key F3"; echo "line $x"; echo pass; echo pass ;;
      shot) echo "shot $work/batch-$x.png" ;;
    esac
  done <<<"$steps"
  echo "print programEnded"
} >"$work/script.txt"
(cd "$work/b" && "$batch" "$work/script.txt") >"$work/batch.out" 2>&1 || { cat "$work/batch.out"; exit 1; }
cp -r "$work/b/dataSk" "$work/w/dataSk"

# The real window. The pointer starts where the headless run has it.
xdotool mousemove "$home_x" "$home_y"
# The window's system libraries (D-Bus, X11) keep allocations to the end;
# leak checking stays on for everything that runs headless.
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
(cd "$work/w" && ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy exec "$window") >"$work/window.out" 2>&1 &
app=$!
wid=""
end=$((SECONDS + 90))  # bounded by time: a loaded machine makes each try slower
while [ "$SECONDS" -lt "$end" ]; do
  wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$wid" ]; then
  echo "no window appeared"; cat "$work/window.out"; cat "$work/xvfb.log"
  kill -0 "$app" 2>/dev/null && echo "(the program is still running)"
  xdotool search --pid "$app" 2>&1; exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null

# A grab once the screen has settled: the program idle (under a fifth of a
# core over the last quarter second: it waits for events between passes),
# three grabs in a row alike, and not the black screen the window shows while
# the catalogues load (the start screen always has its menu bar).
cpu_ticks() { sed 's/.*) //' "/proc/$app/stat" | awk '{print $12 + $13}'; }
drawn() {
  python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
head = struct.unpack(">25I", d[:100])
sys.exit(0 if d[head[0] + 12 * head[19]:].strip(b"\0") else 1)' "$1"
}
grab() {
  local previous="" before="" i sum ticks lastTicks
  lastTicks=$(cpu_ticks)
  for i in $(seq 120); do
    sleep 0.25
    ticks=$(cpu_ticks)
    xwd -root -silent -display "$display" >"$work/grab.xwd" || return 1
    sum=$(md5sum <"$work/grab.xwd")
    if [ "$sum" = "$previous" ] && [ "$sum" = "$before" ] && [ $((ticks - lastTicks)) -le 5 ] &&
       drawn "$work/grab.xwd"; then
      mv "$work/grab.xwd" "$work/window-$1.xwd"; return 0
    fi
    before=$previous; previous=$sum; lastTicks=$ticks
  done
  echo "the screen did not settle for $1"; return 1
}
while read -r what x y; do
  case "$what" in
    move) xdotool mousemove "$x" "$y"; sleep 0.2 ;;
    click) xdotool click 1; sleep 0.3 ;;
    wheel) xdotool click 4; sleep 0.3 ;;
    find) xdotool key F3; sleep 0.3; xdotool type --delay 30 "${x%?}x"; xdotool key BackSpace
          xdotool type --delay 30 "${x: -1}"; xdotool key Return; sleep 0.3 ;;
    shot) grab "$x" || exit 1 ;;
  esac
done <<<"$steps"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "Esc did not end the program"; exit 1; fi
wait "$app"; code=$?; app=""
[ "$code" -eq 0 ] || { echo "exit code $code"; cat "$work/window.out"; exit 1; }

python3 - "$work" <<'PY'
import ctypes, ctypes.util, struct, sys, os

class PngImage(ctypes.Structure):
    _fields_ = [('opaque', ctypes.c_void_p), ('version', ctypes.c_uint32),
                ('width', ctypes.c_uint32), ('height', ctypes.c_uint32),
                ('format', ctypes.c_uint32), ('flags', ctypes.c_uint32),
                ('colormap_entries', ctypes.c_uint32),
                ('warning_or_error', ctypes.c_uint32), ('message', ctypes.c_char * 64)]

def read_png(path):
    # libpng's simplified reader: C speed, RGB out whatever the file's filters.
    lib = ctypes.CDLL(ctypes.util.find_library('png16') or 'libpng16.so.16')
    img = PngImage(version=1)
    assert lib.png_image_begin_read_from_file(ctypes.byref(img), path.encode()), img.message
    img.format = 2  # PNG_FORMAT_RGB
    buf = ctypes.create_string_buffer(img.width * img.height * 3)
    assert lib.png_image_finish_read(ctypes.byref(img), None, buf, 0, None), img.message
    return img.width, img.height, buf.raw

def read_xwd(path):
    data = open(path, 'rb').read()
    head = struct.unpack('>25I', data[:100])
    size, fmt, depth, w, h = head[0], head[2], head[3], head[4], head[5]
    order, bpp, stride, ncolors = head[7], head[11], head[12], head[19]
    masks = head[14:17]
    assert fmt == 2 and bpp == 32, (fmt, bpp)
    pix = data[size + 12 * ncolors:]
    # Byte-aligned channel masks: each channel is one byte of the 32-bit word.
    offs = []
    for m in masks:
        shift = (m & -m).bit_length() - 1
        assert m >> shift == 255 and shift % 8 == 0, hex(m)
        offs.append(shift // 8 if order == 0 else 3 - shift // 8)
    rows = b''.join(pix[y * stride:y * stride + 4 * w] for y in range(h))
    out = bytearray(3 * w * h)
    for c, o in enumerate(offs):
        out[c::3] = rows[o::4]
    return w, h, bytes(out)

work = sys.argv[1]
bad = 0
for name in ('start', 'menu', 'layer', 'zoom', 'find', 'sites'):
    bw, bh, b = read_png(os.path.join(work, 'batch-%s.png' % name))
    ww, wh, x = read_xwd(os.path.join(work, 'window-%s.xwd' % name))
    if (bw, bh) != (ww, wh):
        print(name, 'sizes differ', (bw, bh), (ww, wh)); bad = 1; continue
    diff = [] if b == x else [i for i in range(0, len(b), 3) if b[i:i + 3] != x[i:i + 3]]
    if diff:
        xs = [(i // 3) % bw for i in diff]; ys = [(i // 3) // bw for i in diff]
        print('%s: %d pixels differ, within x %d..%d y %d..%d' % (name, len(diff), min(xs), max(xs), min(ys), max(ys)))
        bad = 1
    else:
        print('%s: identical' % name)
sys.exit(bad)
PY
