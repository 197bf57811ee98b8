#!/usr/bin/env bash
# Random input, fixed seeds: a short set of tools/monkey.py's scripts (about
# two minutes under the sanitizer build), every one a different size, date
# and run of keys, clicks, wheel jumps and junk answers.
set -u
batch="$1"; src="$3"
exec python3 "$src/tools/monkey.py" "$batch" --seed 1 --scripts 40 --events 150 --max-width 1366 --limit 240
