#!/usr/bin/env bash
# Frame times of the sky map's views for Bratislava on 2026-12-24 at 20:00,
# with stars, figures, boundaries, names, grid and the Milky Way on: the
# horizon strip at start-up, the zenith disc, the conic chart, close-ups at
# zoom levels 5 and 25 (on the Pleiades), the whole-sky disc, the horizon
# strip with the tables panel, and the Moon's photograph locked on the Moon
# at 12:33, 18 wheel notches in (a radius of 498 pixels on 2026-03-10, 526 in
# the eclipse of 2026-03-03). Each view is reached by the mouse (or key) as a
# user would.
#   tools/bench/sky_views.sh BATCH [FRAMES] [SHOT_DIR] [VIEW...]
# BATCH is the vizura-batch program; run from the project folder. SIZE=WxH
# (default 1920x1080) sets the screen; the clicks on the sky keep their
# places relative to the screen's centre. LABELS=off switches the name
# labels off (key A) before timing; OBJECTS=on switches the deep-sky objects
# (the Messier list and the NGC/IC catalogue) on. FIELDS="name ..." prints
# those fields after the shot (tools/identity_sweep.sh prints every field
# this way). NIGHT=on times the red night light (key V; the script's own copy
# of the data folder's links keeps the setting).
set -euo pipefail
batch=${1:?usage: sky_views.sh BATCH [FRAMES] [SHOT_DIR] [VIEW...]}
frames=${2:-200}
shots=${3:-}
shift $(( $# < 3 ? $# : 3 ))
views=("$@")
[ ${#views[@]} -eq 0 ] && views=(strip zenith conic zoom5 zoom25 allsky tables moon eclipse)
size=${SIZE:-1920x1080}
W=${size%x*}; H=${size#*x}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${NIGHT:-off}" = on ]; then
  mkdir "$work/data"
  for f in dataSk/*; do
    case "$(basename "$f")" in nastavenia.txt | obzorc.bmp | obzorl.dat) ;; *) ln -s "$PWD/$f" "$work/data/" ;; esac
  done
fi

click() { printf 'mouse %s %s 1\npass\nmouse %s %s\npass\n' "$1" "$2" "$1" "$2"; }
# The display submenu ("Zobraz", column 84 of row 2) responds to the entry
# last passed over: pass over it, then click the item's row.
toggle() {
  local y=$(( ($1 - 1) * 14 + 7 ))
  printf 'mouse 668 20\npass\n'
  click 668 "$y"
}
wheel() { for ((k = 1; k <= $1; ++k)); do printf 'wheel %d\npass\n' "$k"; done; }
# The lock submenu ("Zamkni"): the equator on row 5, the Moon on row 7.
lock() { printf 'mouse 748 20\npass\n'; click 748 $(( ($1 - 1) * 14 + 7 )); }
# The clock's hour (column 16) and minute (column 19) fields, from 20:00.
clockAt() {
  click 124 20; for ((k = 0; k < 20 - $1; ++k)); do printf 'key Down\npass\n'; done
  click 148 20; for ((k = 0; k < $2; ++k)); do printf 'key Up\npass\n'; done
}
pleiades() { click $(( W / 2 - 533 )) $(( H / 2 + 43 )); }

view() {
  local name=$1 today=2026-12-24
  case $name in moon) today=2026-03-10 ;; eclipse) today=2026-03-03 ;; esac
  {
    [ "${NIGHT:-off}" = on ] && printf 'data %s/data/\n' "$work"
    printf 'size %s %s\ntoday %s\npass\n' "$W" "$H" "$today"
    toggle 4; toggle 6; toggle 7; toggle 8   # Milky Way, boundaries, names, grid
    [ "${OBJECTS:-off}" = on ] && toggle 10  # objects
    case $name in
      strip) ;;
      zenith) click $(( W / 2 )) 40 ;;                # high in the south
      conic) lock 5 ;;
      zoom5) lock 5; pleiades; wheel 3 ;;
      zoom25) lock 5; pleiades; wheel 14 ;;
      allsky) click 572 20 ;;                       # "Vizura"
      tables) printf 'key t\npass\n' ;;              # the strip with the tables panel
      moon) clockAt 12 33; lock 7; printf 'key p\npass\n'; wheel 18 ;;
      eclipse) clockAt 12 33; lock 7; printf 'key p\npass\n'; wheel 18 ;;
    esac
    [ "${LABELS:-on}" = off ] && printf 'key a\npass\n'
    [ "${NIGHT:-off}" = on ] && printf 'key v\npass\n'
    printf 'mouse %s %s\npass\nprint viewKind zoomLevel moonDiscRadius\n' $(( W / 2 )) $(( H / 2 + 60 ))
    [ -n "$shots" ] && printf 'shot %s/%s.png\n' "$shots" "$name"
    [ -n "${FIELDS:-}" ] && printf 'print %s\n' "$FIELDS"
    printf 'time %s\n' "$frames"
  } > "$work/$name.txt"
  printf '%-7s %s\n' "$name" "$("$batch" "$work/$name.txt" | tr '\n' ' ')"
}

for v in "${views[@]}"; do view "$v"; done
