#!/usr/bin/env bash
# Frame times with the satellites off and on: the horizon strip for
# Bratislava at 2018-01-21 17:00 (the shipped elements of January 2018, so
# about twenty satellites stand above the horizon), 1920x1080, each binary
# given run twice alternating, on one core.
#   tools/bench/satellites.sh FRAMES BATCH... (run from the project folder)
# DATA=DIR takes another data folder, e.g. a copy of dataSk whose
# satelity.tle holds more sets (docs/benchmarks.md says which).
set -euo pipefail
frames=${1:?usage: satellites.sh FRAMES BATCH...}
shift
script() {  # $1: 1 to switch the satellites on
  printf 'size 1920 1080\ntoday 2018-01-21\npass\n'
  printf 'mouse 124 20 1\npass\nmouse 124 20\npass\n'             # the hour field
  for k in 1 2 3; do printf 'key Down\npass\n'; done               # 17:00
  [ "$1" = 1 ] && printf 'key G\npass\nprint satellitesAbove\n'
  printf 'time %s\n' "$frames"
}
for round in 1 2; do
  for batch in "$@"; do
    ons="0"  # a build without satellites is timed with them off only
    printf 'print satellitesAbove\n' | "$batch" - >/dev/null 2>&1 && ons="0 1"
    for on in $ons; do
      printf '%s round %s satellites %s: ' "$batch" "$round" "$on"
      script "$on" | taskset -c 0 "$batch" ${DATA:+--data "$DATA"} - | tr '\n' ' '
      echo
    done
  done
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
