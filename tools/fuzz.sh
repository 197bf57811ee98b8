#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang++ under AddressSanitizer
# and UndefinedBehaviorSanitizer and runs each for a while, one per core at a
# time (VIZURA_FUZZ_JOBS to change), starting from the real data files.
#   tools/fuzz.sh [seconds per target, default 60] [target names...]
# Seeds are copied into a scratch folder (dataSk/ is never written). Inputs
# that crash are kept in build-fuzz/findings/. Exits non-zero if any target
# found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-60}"
shift || true
build="${VIZURA_FUZZ_BUILD:-build-fuzz}"
cxx="${VIZURA_FUZZ_CXX:-clang++}"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DVIZURA_FUZZ=ON -DVIZURA_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vizura_fuzz -j"$(nproc)"

# Target and the data files that seed it.
declare -A seeds=(
  [settings_fuzz]="udaje.dat"
  [horizon_fuzz]="obzorl.dat"
  [planets_fuzz]="planet.dat"
  [comets_fuzz]="komety.dat"
  [showers_fuzz]="showers.tab"
  [star_index_fuzz]="ic.dat"
  [star_catalogues_fuzz]="kat1.dat kat2.dat"
  [figures_fuzz]="suhv.dat"
  [boundaries_fuzz]="hranice.dat"
  [constellation_names_fuzz]="const.txt"
  [milkyway_fuzz]="mw.dat"
  [objects_fuzz]="obj.dat"
  [messier_fuzz]="mes.dat"
  [names_fuzz]="nazvy.dat"
  [ngcic_fuzz]="ngcic.dat"
  [satellites_fuzz]="satelity.tle"
  [mpcorb_fuzz]="MPCORB.DAT"
  [cometels_fuzz]="CometEls.txt"
  [bmp_fuzz]="grabc.bmp mesiac1.bmp mesiac2.bmp obzor.bmp obzorc.bmp"
  [panorama_fuzz]="obzor.bmp"
  # What an INDI server sends (a recording of Debian's telescope simulator).
  [indi_fuzz]="../tests/fixtures/indi/simulator.xml"
  # The user's own settings: a first byte picking the file (even: nastavenia.txt).
  [preferences_fuzz]="../tests/fixtures/user/nastavenia.txt ../tests/fixtures/user/pristroje.txt"
  # The whole program: a first byte picking the file, then the file.
  [session_fuzz]="udaje.dat obzorl.dat planet.dat komety.dat showers.tab const.txt mes.dat obj.dat mw.dat suhv.dat hranice.dat"
)
order=(settings_fuzz horizon_fuzz planets_fuzz comets_fuzz showers_fuzz star_index_fuzz
       star_catalogues_fuzz figures_fuzz boundaries_fuzz constellation_names_fuzz
       milkyway_fuzz objects_fuzz messier_fuzz names_fuzz ngcic_fuzz satellites_fuzz mpcorb_fuzz cometels_fuzz
       bmp_fuzz panorama_fuzz indi_fuzz preferences_fuzz session_fuzz)
[ $# -gt 0 ] && order=("$@")

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vizura-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"

# Seeds larger than this are cut to their beginning (the headers and first
# records are what the readers parse); whole pictures of megabytes would only
# slow each run down.
cap=262144
small_picture() {  # a 64 x 20 crop of a 24-bit BMP, still a valid picture
  python3 - "$1" "$2" <<'PY'
import struct, sys
src = open(sys.argv[1], 'rb').read()
w, h = struct.unpack_from('<ii', src, 18)
cw, ch = 64, 20
stride = (w * 3 + 3) & ~3
rows = b''.join(src[54 + r * stride: 54 + r * stride + cw * 3] for r in range(ch))
head = bytearray(src[:54])
struct.pack_into('<I', head, 2, 54 + len(rows))
struct.pack_into('<ii', head, 18, cw, ch)
struct.pack_into('<I', head, 34, len(rows))
open(sys.argv[2], 'wb').write(bytes(head) + rows)
PY
}

# The damage a user's files meet: each seed also cut in half, with a stretch
# of its middle overwritten by random bytes, and (udaje.dat) with the slip of
# a hand edit, a closing quote left out of record 2.
damaged_seeds() {
  local seed="$1" corpus="$2" name size
  name="$(basename "$seed")"
  size=$(stat -c %s "$seed")
  head -c $((size / 2)) "$seed" >"$corpus/cut-$name"
  { head -c $((size / 2)) "$seed"; head -c 64 /dev/urandom; tail -c +$((size / 2 + 65)) "$seed"; } \
    >"$corpus/noise-$name"
  if [ "$name" = udaje.dat ]; then
    sed '2s/^"\([^"]*\)"/"\1/' "$seed" >"$corpus/slip-$name"
  fi
}

run_target() {
  local t="$1" corpus="$scratch/$1" log="$scratch/$1.log" f rc execs
  mkdir -p "$corpus"
  local n=0
  for f in ${seeds[$t]}; do
    # obzorc.bmp and obzorl.dat are made at the first start; seed with what exists.
    [ -f "dataSk/$f" ] || { n=$((n + 1)); continue; }
    if [ "$t" = session_fuzz ]; then
      { printf "\\$(printf '%03o' "$n")"; head -c "$cap" "dataSk/$f"; } >"$corpus/$f"
      n=$((n + 1)); continue
    fi
    if [ "$t" = preferences_fuzz ]; then
      { printf "\\$(printf '%03o' "$n")"; cat "dataSk/$f"; } >"$corpus/$(basename "$f")"
      damaged_seeds "$corpus/$(basename "$f")" "$corpus"
      n=$((n + 1)); continue
    fi
    if [ "$t" = indi_fuzz ]; then  # the first byte: the size of the reads
      { printf '\077'; cat "dataSk/$f"; } >"$corpus/$(basename "$f")"; continue
    fi
    head -c "$cap" "dataSk/$f" >"$corpus/$f"
    case "$f" in *.bmp) small_picture "dataSk/$f" "$corpus/small-$f" ;; esac
    damaged_seeds "$corpus/$f" "$corpus"
  done
  (cd "$scratch" && TMPDIR="$scratch" \
     ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$root/$build/$t" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$root/$findings/$t-") >"$log" 2>&1
  rc=$?
  execs="$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')"
  if [ $rc -ne 0 ]; then
    echo "$t: FAILED after ${execs:-?} executions (see $findings)" >"$scratch/$t.result"
  else
    echo "$t: ${execs:-?} executions, no finding" >"$scratch/$t.result"
  fi
}

# One target per core at a time.
jobs="${VIZURA_FUZZ_JOBS:-$(nproc)}"
echo "== ${#order[@]} targets, ${seconds}s each, $jobs at a time"
set +e
running=0
for t in "${order[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  run_target "$t" &
  running=$((running + 1))
done
wait
set -e

failed=0
for t in "${order[@]}"; do
  if [ ! -f "$scratch/$t.result" ] || grep -q FAILED "$scratch/$t.result"; then
    failed=1
    echo "== $t"; tail -n 40 "$scratch/$t.log" 2>/dev/null
  fi
done
for t in "${order[@]}"; do cat "$scratch/$t.result" 2>/dev/null || echo "$t: no result"; done
exit $failed
