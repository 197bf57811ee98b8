#!/usr/bin/env bash
# Frame times of the sky map's five views at 1920x1080 for Bratislava on
# 2026-12-24 at 20:00, with stars, figures, boundaries, names, grid and the
# Milky Way on: the horizon strip at start-up, the zenith disc, the conic
# chart, close-ups at zoom levels 5 and 25 (on the Pleiades), the whole-sky
# disc, and the horizon strip again with the tables panel. Each view is
# reached by the mouse (or key) as a user would.
#   tools/bench/sky_views.sh BATCH [FRAMES] [SHOT_DIR]
# BATCH is the vizura-batch program; run from the project folder.
set -euo pipefail
batch=${1:?usage: sky_views.sh BATCH [FRAMES] [SHOT_DIR]}
frames=${2:-200}
shots=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

click() { printf 'mouse %s %s 1\npass\nmouse %s %s\npass\n' "$1" "$2" "$1" "$2"; }
# The display submenu ("Zobraz", column 84 of row 2) responds to the entry
# last passed over: pass over it, then click the item's row.
toggle() {
  local y=$(( ($1 - 1) * 14 + 7 ))
  printf 'mouse 668 20\npass\n'
  click 668 "$y"
}
wheel() { for ((k = 1; k <= $1; ++k)); do printf 'wheel %d\npass\n' "$k"; done; }
lockEquator() { printf 'mouse 748 20\npass\n'; click 748 63; }

view() {
  local name=$1
  {
    printf 'size 1920 1080\ntoday 2026-12-24\npass\n'
    toggle 4; toggle 6; toggle 7; toggle 8   # Milky Way, boundaries, names, grid
    case $name in
      strip) ;;
      zenith) click 960 40 ;;                       # high in the south
      conic) lockEquator ;;
      zoom5) lockEquator; click 427 583; wheel 3 ;;  # the Pleiades
      zoom25) lockEquator; click 427 583; wheel 14 ;;
      allsky) click 572 20 ;;                       # "Vizura"
      tables) printf 'key t\npass\n' ;;              # the strip with the tables panel
    esac
    printf 'mouse 960 600\npass\nprint viewKind zoomLevel\n'
    [ -n "$shots" ] && printf 'shot %s/%s.png\n' "$shots" "$name"
    printf 'time %s\n' "$frames"
  } > "$work/$name.txt"
  printf '%-7s %s\n' "$name" "$("$batch" "$work/$name.txt" | tr '\n' ' ')"
}

for v in strip zenith conic zoom5 zoom25 allsky tables; do view "$v"; done
