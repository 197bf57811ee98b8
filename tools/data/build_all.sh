#!/usr/bin/env bash
# Rebuilds every generated file of dataSk/ from the installed packages and the
# reference tables. Each builder checks its own output and stops the run on
# any failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
# build_names.py reads the star files and mes.dat that the others write, so
# it runs last.
for builder in "$here"/build_*.py; do
  [ "$(basename "$builder")" = build_names.py ] && continue
  echo "== $(basename "$builder")"
  python3 "$builder"
done
echo "== build_names.py"
python3 "$here/build_names.py"
