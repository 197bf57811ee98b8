#!/usr/bin/env bash
# The machine's pace, to be taken in the same run as any frame time: the
# time to write one 1920x1080 page (clearPage, a memset-like fill) and to
# copy one (copyPage, memcpy), medians of five repetitions on core 0, with
# the load average. Figures from different runs compare only as ratios to it.
#   tools/bench/calibrate.sh [BENCH]   (default build-test/vizura_bench,
#                                       built with -DVIZURA_BENCHMARKS=ON)
set -euo pipefail
bench=${1:-build-test/vizura_bench}
[ -x "$bench" ] || { echo "calibrate.sh: no $bench (configure with -DVIZURA_BENCHMARKS=ON)" >&2; exit 1; }
taskset -c 0 "$bench" --benchmark_filter='^BM_(ClearPage|CopyPage)$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
    $1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/^BM_/, "", name)
                        printf "%s %.3f ms\n", name, $3 / 1e6 }
    END { print "load " load }'
