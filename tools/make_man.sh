#!/usr/bin/env bash
# Writes packaging/vizura.6 from packaging/vizura.6.in and the usage table of
# app/usage.cpp, with the vizura-man of a build tree (default build/):
#   bash tools/make_man.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target vizura-man >/dev/null
"$build/vizura-man" "$root/packaging/vizura.6.in" >"$root/packaging/vizura.6"
