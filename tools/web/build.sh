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

# What the page fetches when. The Moon pictures at their first use; right
# after the first frame, in this order, the panorama (its mask is made then
# on the first visit), names, deep-sky objects and minor bodies; all the
# others before the first frame, in one file, data/start.bin (a line of JSON
# with their names and sizes, then their bytes), so that a phone handles one
# answer, not eighteen. The page asks for it as it starts, without waiting
# for the list: the list goes into index.html too, the largest files first
# (asked for one by one when start.bin is missing).
at_first_use="mesiac1.bmp mesiac2.bmp"
after_first_frame="obzor.bmp nazvy.dat ngcic.dat MPCORB.DAT CometEls.txt"
listed=$(cd "$out/data" && ls -S $(cat files.txt) | tr '\n' ' ' | sed 's/ $//')
sed -i -e "s|@DATA_FILES@|$listed|" -e "s|@AT_FIRST_USE@|$at_first_use|" \
       -e "s|@AFTER_FIRST_FRAME@|$after_first_frame|" "$out/index.html"
first=()
for name in $listed; do
  case " $at_first_use $after_first_frame " in *" $name "*) continue ;; esac
  first+=("$name")
done
index=""
for name in "${first[@]}"; do index+="[\"$name\",$(stat -c %s "$out/data/$name")],"; done
{ printf '[%s]\n' "${index%,}"; (cd "$out/data" && cat "${first[@]}"); } > "$out/data/start.bin"

# The service worker names its cache after a digest of everything it keeps,
# so any change to the program or the data makes phones take the new build.
version=$(cd "$out" && cat index.html manifest.webmanifest vizura.js vizura.wasm data/files.txt \
            $(sed 's|^|data/|' data/files.txt) | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" platform/web/sw.js > "$out/sw.js"

# Compressed forms beside each file, for servers that send them as they are
# (tools/web/serve.py, or nginx's gzip_static / brotli_static). What the
# first frame waits for is packed hardest (brotli's quality 11: start.bin
# 6 % and the program 10 % smaller than at 9, some seconds more here; the
# browser unpacks both alike).
find "$out" -maxdepth 2 \( -name '*.gz' -o -name '*.br' \) -path "$out/*" ! -path "$out/.cmake/*" -delete
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.webmanifest "$out"/data/*; do
  case "$f" in *.gz | *.br | *.png) continue ;; esac
  gzip -9 -k -n -f "$f"
  case "$f" in "$out"/index.html | "$out"/vizura.js | "$out"/vizura.wasm | "$out"/data/start.bin) quality=11 ;; *) quality=9 ;; esac
  if command -v brotli >/dev/null; then brotli -q "$quality" -k -f "$f"; fi
done
echo "build.sh: the page is in $out/ (python3 tools/web/serve.py $out)"
