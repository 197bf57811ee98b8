#!/usr/bin/env bash
# Builds Vizura for the browser into build-web/ (a static site): index.html,
# vizura.js, vizura.wasm and the data folder data/ with its list files.txt.
# Needs Debian's emscripten package. Serve it with
#   python3 -m http.server -d build-web
# and open http://localhost:8000/ (parameters: ?today=YYYY-MM-DD, ?frames=N).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-web
# Debian's emscripten finds its JavaScript parser (acorn) only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcmake >/dev/null || { echo "build.sh: emcmake not found (apt-get install emscripten)" >&2; exit 1; }

emcmake cmake -S . -B "$out/.cmake" -DCMAKE_BUILD_TYPE=Release -DVIZURA_WERROR=ON >/dev/null
cmake --build "$out/.cmake" -j"${JOBS:-$(nproc)}"

cp platform/web/index.html "$out/index.html"
cp "$out/.cmake/vizura.js" "$out/.cmake/vizura.wasm" "$out/"

# The data folder as a fresh working copy has it: the panorama mask and the
# horizon profile are the user's, made at the first start (and then kept in
# the browser's storage).
rm -rf "$out/data"
mkdir -p "$out/data"
: > "$out/data/files.txt"
for f in dataSk/*; do
  name="$(basename "$f")"
  case "$name" in obzorc.bmp | obzorl.dat | nastavenia.txt | pristroje.txt | mapa-*.png | *.md | *.txt.orig) continue ;; esac
  [ -f "$f" ] || continue
  cp "$f" "$out/data/$name"
  echo "$name" >> "$out/data/files.txt"
done
echo "build.sh: the page is in $out/ (python3 -m http.server -d $out)"
