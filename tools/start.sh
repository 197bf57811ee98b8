#!/usr/bin/env bash
# Installs what is missing, builds Vizura and starts the planetarium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVIZURA_TESTS=OFF
cmake --build build-release -j"$(nproc)"
exec ./build-release/vizura
