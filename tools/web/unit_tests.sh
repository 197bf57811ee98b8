#!/usr/bin/env bash
# The Moon's unit tests (tests/render_moon_test.cpp) compiled as the browser
# build compiles them, with WebAssembly SIMD, and run by node: the page's own
# vector path for the picture's samples against one sample at a time. Run
# after tools/web/build.sh, whose build folder (build-web/.cmake) it uses.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emscripten's JavaScript parser (acorn)
cmake --build build-web/.cmake --target vizura-web-tests -j"${JOBS:-$(nproc)}"
# Emscripten 3.1.6 loads the .wasm with fetch() wherever there is one, and
# node's fetch takes no file path.
node --no-experimental-fetch build-web/.cmake/vizura-web-tests.js
