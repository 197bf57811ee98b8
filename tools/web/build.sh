#!/usr/bin/env bash
# Builds Vizura for the browser into build-web/ (a static site): index.html,
# vizura.js, vizura.wasm, the offline copy's service worker sw.js and the
# web-app manifest, and the data folder data/ with its list files.txt; beside
# each file its gzip (.gz) and, when Debian's brotli is installed, brotli
# (.br) form. Needs Debian's emscripten package. Serve it with
#   python3 tools/web/serve.py build-web
# (which sends the compressed forms) and open http://localhost:8000/
# (parameters: ?today=YYYY-MM-DD, ?frames=N).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-web
# Debian's emscripten finds its JavaScript parser (acorn) only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
command -v emcmake >/dev/null || { echo "build.sh: emcmake not found (apt-get install emscripten)" >&2; exit 1; }

emcmake cmake -S . -B "$out/.cmake" -DCMAKE_BUILD_TYPE=Release -DVIZURA_WERROR=ON >/dev/null
cmake --build "$out/.cmake" -j"${JOBS:-$(nproc)}"

cp platform/web/index.html platform/web/manifest.webmanifest "$out/"
cp packaging/icons/vizura-256.png "$out/icon-256.png"
cp packaging/icons/vizura-512.png "$out/icon-512.png"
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

# The page asks for the data files as it starts, without waiting for the
# list: the list goes into index.html too, the largest files first (they
# take the longest, and the small ones fit in beside them).
listed=$(cd "$out/data" && ls -S $(cat files.txt) | tr '\n' ' ' | sed 's/ $//')
sed -i "s|@DATA_FILES@|$listed|" "$out/index.html"

# The service worker names its cache after a digest of everything it keeps,
# so any change to the program or the data makes phones take the new build.
version=$(cd "$out" && cat index.html manifest.webmanifest vizura.js vizura.wasm data/files.txt \
            $(sed 's|^|data/|' data/files.txt) | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web/sw.js > "$out/sw.js"

# Compressed forms beside each file, for servers that send them as they are
# (tools/web/serve.py, or nginx's gzip_static / brotli_static).
find "$out" -maxdepth 2 \( -name '*.gz' -o -name '*.br' \) -path "$out/*" ! -path "$out/.cmake/*" -delete
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.webmanifest "$out"/data/*; do
  case "$f" in *.gz | *.br | *.png) continue ;; esac
  gzip -9 -k -n -f "$f"
  if command -v brotli >/dev/null; then brotli -q 9 -k -f "$f"; fi
done
echo "build.sh: the page is in $out/ (python3 tools/web/serve.py $out)"
