#!/usr/bin/env bash
# One table of frame times: the views of sky_views.sh at 1280x720, 1920x1080
# and 3840x2160 (vizura-batch `time FRAMES` medians, in ms), and the real
# window at 1920x1080 on a virtual X display (`vizura --frames N`, the
# horizon strip with the Milky Way and the clock running) on the present
# path it chooses and, for comparison, on the accelerated renderer.
#   tools/bench/table.sh BATCH WINDOW [FRAMES] [WINDOW_FRAMES]
# Run from the project folder. Everything of ours runs on one core
# (taskset -c 0); the X server gets the other. The output is Markdown.
set -euo pipefail
batch=${1:?usage: table.sh BATCH WINDOW [FRAMES] [WINDOW_FRAMES]}
window=${2:?usage: table.sh BATCH WINDOW [FRAMES] [WINDOW_FRAMES]}
batch=$(realpath "$batch"); window=$(realpath "$window")
frames=${3:-200}
windowFrames=${4:-600}
here=$(dirname "$0")
sizes=(1280x720 1920x1080 3840x2160)
views=(strip zenith conic zoom5 zoom25 allsky tables moon eclipse)
work=$(mktemp -d)
xvfb=""; app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
  SIZE=$size taskset -c 0 bash "$here/sky_views.sh" "$batch" "$frames" "" "${views[@]}" >"$work/$size.txt"
done
median() { grep "^$1 " "$work/$2.txt" | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p'; }

echo "| view | $(printf '%s | ' "${sizes[@]}")"
echo "|---|---|---|---|"
for v in "${views[@]}"; do
  echo "| $v | $(median "$v" 1280x720) | $(median "$v" 1920x1080) | $(median "$v" 3840x2160) |"
done

# The window: Milky Way switched on through the "Zobraz" menu as soon as the
# window is there (the first few frames are drawn without it).
windowRun() {
  local path=$1
  : >"$work/display.num"
  # -noreset: a server that resets when its last client leaves can refuse the
  # program's connection (see tests/scripts/lib/xvfb.sh).
  taskset -c 1 Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display.num" \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  local display=""
  for _ in $(seq 300); do
    [ -s "$work/display.num" ] && display=":$(tr -dc '0-9' <"$work/display.num")" && break
    sleep 0.1
  done
  mkdir -p "$work/data" && cp -r dataSk "$work/data/" 2>/dev/null || true
  (cd "$work/data" && DISPLAY=$display VIZURA_PRESENT=$path SDL_AUDIODRIVER=dummy \
     exec taskset -c 0 "$window" --frames "$windowFrames") >"$work/window.out" 2>&1 &
  app=$!
  for _ in $(seq 100); do
    DISPLAY=$display xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1 && break
    sleep 0.05
  done
  # The window shows before start-up has read everything; moves queued
  # meanwhile would reach the menu in one pass, which does not open it.
  sleep 0.7
  DISPLAY=$display xdotool mousemove 668 20 sleep 0.2 mousemove 668 49 sleep 0.1 click 1 \
    sleep 0.1 mousemove 960 600 2>/dev/null || true
  wait "$app" || true
  app=""
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  local ms present
  ms=$(sed -n 's/.*median_ms=\([0-9.]*\) .*/\1/p' "$work/window.out")
  present=$(sed -n 's/.*present_median_ms=\([0-9.]*\).*/\1/p' "$work/window.out")
  if [ -z "$ms" ]; then echo "| window ($path) | failed: $(head -c 200 "$work/window.out") |"; return; fi
  printf '| window, %s path | frame %s ms (%s frames/s), present %s ms |\n' "${path:-chosen}" "$ms" \
    "$(awk -v m="$ms" 'BEGIN { printf "%.0f", (m > 0 ? 1000 / m : 0) }')" "$present"
}
echo
echo "| window 1920x1080, horizon strip with the Milky Way, $windowFrames frames | median |"
echo "|---|---|"
windowRun ""
windowRun accelerated
