#!/usr/bin/env bash
# Rebuilds every generated file of dataSk/ from the installed packages and the
# reference tables. Each builder checks its own output and stops the run on
# any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
for builder in "$here"/build_*.py; do
  echo "== $(basename "$builder")"
  python3 "$builder"
done
