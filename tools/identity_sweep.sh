#!/usr/bin/env bash
# Everything a user sees, captured so that a refactoring can be shown to
# change none of it: the shots of tools/bench/sky_views.sh (the Moon's two
# views among them) at three screen sizes, and every `print` field after each
# of those views and after a few scripted sessions that pick, find, describe
# and open the panels.
#   tools/identity_sweep.sh BATCH OUT [BASELINE]
# BATCH is vizura-batch; OUT a folder for the shots (*.png) and the field
# dumps (*.txt), made afresh. With BASELINE (an earlier OUT) the two folders
# are compared file by file; the exit status is 1 when any file differs or is
# missing on either side. Run from anywhere in the project; the field names
# are read from app/fields.cpp of this tree, so take the baseline with a
# program built from the same field list. SIZES="WxH ..." replaces the three
# sizes of the views (empty: the sessions alone).
set -euo pipefail
batch=$(realpath "${1:?usage: identity_sweep.sh BATCH OUT [BASELINE]}")
out=${2:?usage: identity_sweep.sh BATCH OUT [BASELINE]}
base=${3:-}
cd "$(dirname "$0")/.."
rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every field by name: scalars, whole arrays and the clock readings' parts.
fields=$(python3 - <<'PY'
import re
text = open('app/fields.cpp').read()
names = re.findall(r'\b(?:SCALAR|ARRAY)\("([^"]+)"', text)
for prefix in re.findall(r'addClockFields\(t,\s*"([^"]+)"', text):
    names += [prefix + p for p in ('Day', 'Month', 'Year', 'Hour', 'Minute', 'Second')]
print(' '.join(names))
PY
)

# The sky views: one line per view, its fields one per line, the frame time
# (which varies from run to run) left out.
for size in ${SIZES-1920x1080 1280x720 800x600}; do
  mkdir -p "$out/$size"
  SIZE=$size FIELDS="$fields" bash tools/bench/sky_views.sh "$batch" 1 "$out/$size" \
    | sed -e 's/ frames=[0-9]* median_ms=.*$//' | tr ' ' '\n' > "$out/$size/views.txt"
done

# Sessions beyond the views: identify by the right button, find by name
# (found, not found, a body, the Moon, a constellation, a comet), the info
# box closed, the tables panel with a find, the help and the menus.
session() {
  local name=$1 body=$2 size=${3:-1280 720}
  {
    printf 'size %s\ntoday 2026-12-24\npass\n' "$size"
    printf '%b' "$body"
    printf 'shot %s/%s.png\nprint %s\n' "$out/sessions" "$name" "$fields"
  } > "$work/$name.txt"
  "$batch" "$work/$name.txt" > "$out/sessions/$name.txt" 2>&1 || echo "status $?" >> "$out/sessions/$name.txt"
}
mkdir -p "$out/sessions"
session start ''
session identify 'mouse 227 542 2\npass\nmouse 227 542\npass\n'
session identify_sky 'mouse 1000 250 2\npass\nmouse 1000 250\npass\n'
session identify_star 'key F3\nline sirius\npass\nkey Esc\npass\nmouse 639 359 2\npass\nmouse 639 359\npass\n'
session identify_moons 'key F3\nline jupiter\npass\nkey Esc\npass\nmouse 959 539\n'"$(for k in $(seq 1 16); do printf 'wheel %d\\npass\\n' $k; done)"'mouse 894 568 2\npass\nmouse 894 568\npass\n' '1920 1080'
session identify_moon 'key F3\nline moon\npass\nkey Esc\npass\nmouse 639 359 2\npass\nmouse 639 359\npass\n'
session find_star 'key F3\nline sirius\npass\n'
session find_messier 'mouse 660 20 1\npass\nmouse 660 20\npass\nmouse 660 131 1\npass\nmouse 660 131\npass\nkey F3\nline m 42\npass\n'
session find_planet 'key F3\nline jupiter\npass\nmouse 640 360\nwheel 1\npass\nwheel 2\npass\n'
session find_moon 'key CtrlF\nline Mesiac\npass\n'
session find_constellation 'key F3\nline Orion\npass\n'
session find_comet 'key F3\nline 10P\npass\n'
session find_bayer 'key F3\nline alf UMi\npass\n'
session find_missing 'key CtrlF\nline Xyzzy 12\npass\n'
session box_closed 'key F3\nline sirius\npass\nkey Esc\npass\n'
session tables_find 'key t\npass\nkey F3\nline Vega\npass\n'
session help 'key h\npass\n'
session menu_display 'mouse 668 20\npass\n'
session menu_lock 'mouse 748 20\npass\n'
session clock_field 'mouse 124 20 1\npass\nmouse 124 20\npass\nkey Up\npass\n'

if [ -n "$base" ]; then
  if diff -r -q "$base" "$out"; then
    echo "identity_sweep: identical to $base"
  else
    echo "identity_sweep: differs from $base" >&2
    exit 1
  fi
fi
