#!/usr/bin/env bash
# `vizura --frames N`: the real window on a virtual X display runs the clock
# for N frames, ends by itself and prints its frame statistics; a bad count
# is refused before any window opens.
set -u
batch="$1"; window="$2"; src="$3"
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }
work=$(mktemp -d)
app=""; xvfb=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for bad in "--frames" "--frames 0" "--frames -3" "--frames 12x" "--frame 5"; do
  # shellcheck disable=SC2086
  DISPLAY= "$window" $bad >"$work/bad.out" 2>&1; code=$?
  if [ "$code" -ne 2 ] || ! grep -q "vizura: " "$work/bad.out"; then
    echo "\"$bad\" gave exit code $code:"; cat "$work/bad.out"; exit 1
  fi
done
. "$(dirname "$0")/lib/xvfb.sh"
start_xvfb 800x600 "$work" || exit 1
cd "$src"
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
DISPLAY="$display" ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy timeout 300 "$window" --frames 7 \
  >"$work/out.log" 2>"$work/err.log" &
app=$!
wait "$app"; code=$?; app=""
cat "$work/out.log"
if [ "$code" -ne 0 ]; then echo "exit code $code"; cat "$work/err.log"; exit 1; fi
grep -Eq '^frames=7 median_ms=[0-9]+\.[0-9]{3} present_median_ms=[0-9]+\.[0-9]{3}$' "$work/out.log" ||
  { echo "unexpected statistics line"; cat "$work/err.log"; exit 1; }
