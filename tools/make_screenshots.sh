#!/usr/bin/env bash
# The software centre's screenshots (packaging/screenshots/, named in the
# AppStream metainfo), drawn by vizura-batch at 1280x800 from the project
# folder: the horizon strip and the whole-sky disc at Bratislava on Christmas
# Eve 2026, 20:00.
#   bash tools/make_screenshots.sh [VIZURA_BATCH]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
batch=${1:-$root/build/vizura-batch}
out="$root/packaging/screenshots"
mkdir -p "$out"
cd "$root"
"$batch" - <<SCRIPT
size 1280 800
today 2026-12-24
pass
shot $out/horizon.png
# "Vizura" in the menu bar: the whole-sky disc
mouse 572 20 1
pass
mouse 572 20
pass
mouse 0 799
pass
shot $out/whole-sky.png
SCRIPT
