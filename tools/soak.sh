#!/usr/bin/env bash
# A long run of vizura-batch with the clock running, cycling through every
# view (whole sky, horizon strip, zenith disc, conic and gnomonic charts),
# the display switches, the lock targets, the panels and the moving pointer.
# Every few frames the positions the screen shows are printed and checked:
# none may be NaN or infinite. The program must live to the end.
#
#   tools/soak.sh BATCH-EXE FRAMES [WIDTH HEIGHT]
#
# Build BATCH-EXE with -DVIZURA_SANITIZE=ON for AddressSanitizer (leaks are
# reported at exit) or run it under valgrind with SOAK_WRAPPER="valgrind
# --error-exitcode=3 --leak-check=full". The resident memory of the process is
# sampled every SOAK_SAMPLE seconds (default 5) and reported at the end.
set -u
batch="$1"; frames="$2"; width="${3:-640}"; height="${4:-480}"
src=$(cd "$(dirname "$0")/.." && pwd)
sample="${SOAK_SAMPLE:-5}"
work=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
# The horizon adjustment saves the settings: keep the committed data safe.
mkdir "$work/d"
cp -r "$src/dataSk/." "$work/d/"

menu_base=$([ "$width" -ge 1200 ] && echo 71 || echo 45)
# Pixel of a text cell (row and column count from 1).
cell_x() { echo $(( ($1 - 1) * 8 + 4 )); }
cell_y() { echo $(( ($1 - 1) * 14 + 7 )); }
# The bar's entries: on row 2 as far as the screen is wide, the rest
# continued on row 3 from the bar's first column.
entry_offset=(0 0 11 22 33 44 54 65 75); entry_length=(0 6 6 6 5 5 6 7 5)
on_row2=0
while [ "$on_row2" -lt 8 ] && [ $(( menu_base + entry_offset[on_row2 + 1] + entry_length[on_row2 + 1] - 1 )) -le $(( width / 8 )) ]; do
  on_row2=$((on_row2 + 1))
done
bar_x() {
  if [ "$1" -le "$on_row2" ]; then cell_x $(( menu_base + entry_offset[$1] + 2 ))
  else cell_x $(( menu_base + entry_offset[$1] - entry_offset[on_row2 + 1] + 2 )); fi
}
bar_y() { cell_y $([ "$1" -le "$on_row2" ] && echo 2 || echo 3); }

# A click: press for one pass, release for the next.
click() { printf 'mouse %d %d 1\npass\nmouse %d %d 0\npass\n' "$1" "$2" "$1" "$2"; }
bar_click() { click "$(bar_x "$1")" "$(bar_y "$1")"; }
# Open bar entry $1 and click its item on row $2. Every redraw forgets the
# bar entry the pointer passed over, and a running clock redraws each pass,
# so the clock is stopped for the while, as a user would have to.
item_click() {
  printf 'key m\npass\n'
  bar_click "$1"
  printf 'mouse %d %d 0\npass\n' "$(bar_x "$1")" "$(cell_y "$2")"
  click "$(bar_x "$1")" "$(cell_y "$2")"
  printf 'key m\npass\n'
}

checked='bodyRa bodyDec bodyEarthDistance moonRa moonDec moonAgeDays sunAltitudeDeg moonAltitudeDeg
  cursorRa cursorDec cursorAltitude cursorAzimuthDeg centreRa centreDec viewScale viewRotation
  cometRa cometDec cometMagnitude localSiderealTime jdUT sunriseHours sunsetHours skyColour
  viewKind'
checked=$(echo $checked)

steps=(
  'key y' 'key y' 'key x' 'key x' 'key p' 'key p' 'key p' 'key r' 'key r' 'key u' 'key u' 'key u'
  'key t' 'key t' 'key h' 'key h' 'key c' 'key c' 'key c' 'key c' 'key c' 'key i' 'key Tab'
  'key k' 'key +' 'key +' 'key +' 'key -' 'key -' 'key -' 'key o' 'key s' 'key n' 'key w' 'key e'
  'key q' 'key q' 'wheel+' 'wheel+' 'wheel-' 'wheel-' 'wheel-' 'sky'
  'bar1' 'key o' 'key o' 'zenith' 'key c' 'key c' 'key c' 'key c' 'horizon' 'key +' 'key -' 'bar6' 'bar6' 'bar7' 'bar7' 'bar8' 'bar8'
  'item2 4' 'item2 5' 'item2 6' 'item2 7' 'item2 8' 'item2 9' 'item2 10' 'item2 11' 'item2 12'
  'item3 4' 'key -' 'item3 5' 'item3 6' 'key -' 'key -' 'item3 7' 'item3 8' 'key -'
  'item5 4' 'item5 4' 'item5 5' 'item5 6'
  'horizon'
)

chunk=10
{
  echo "data $work/d"
  echo "size $width $height"
  echo "today 2026-03-20"
  echo "pass"
  echo "key m"
  echo "pass"
  done_frames=2 wheel=0 seed=12345 i=0
  while [ "$done_frames" -lt "$frames" ]; do
    step=${steps[$((i % ${#steps[@]}))]}
    i=$((i + 1))
    seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
    mx=$(( seed % width )); my=$(( 3 * 14 + (seed / width) % (height - 3 * 14) ))
    case "$step" in
      key\ *) echo "$step"; echo pass; done_frames=$((done_frames + 1)) ;;
      wheel+) wheel=$((wheel + 1)); echo "mouse $mx $my"; echo "wheel $wheel"; echo pass
              done_frames=$((done_frames + 1)) ;;
      wheel-) wheel=$((wheel - 1)); echo "mouse $mx $my"; echo "wheel $wheel"; echo pass
              done_frames=$((done_frames + 1)) ;;
      # From the whole-sky disc, zooming out with the pointer at the zenith
      # gives the zenith disc.
      zenith) bar_click 1; printf 'mouse %d %d\npass\nkey -\npass\n' $((width / 2)) $((height / 2))
              done_frames=$((done_frames + 4)) ;;
      sky) click "$mx" "$my"; done_frames=$((done_frames + 2)) ;;
      bar*) bar_click "${step#bar}"; done_frames=$((done_frames + 2)) ;;
      item*) set -- ${step#item}; item_click "$1" "$2"; done_frames=$((done_frames + 7)) ;;
      # Horizon adjustment, ended by saving into the copied data folder: Esc
      # would end the program whenever the mode is not on (it needs the
      # horizon strip and a bright sky).
      horizon) printf 'key CtrlF1\npass\nkey Left\npass\nkey Up\npass\nkey Enter\npass\n'
               done_frames=$((done_frames + 4)) ;;
    esac
    echo "mouse $mx $my"
    echo "pass $chunk"
    done_frames=$((done_frames + chunk))
    echo "print $checked"
  done
  echo "print programEnded framesDrawn clockRunning"
} >"$work/script.txt"

start=$(date +%s.%N)
${SOAK_WRAPPER:-} "$batch" "$work/script.txt" >"$work/out.txt" 2>"$work/err.txt" &
app=$!
: >"$work/rss.txt"
while kill -0 "$app" 2>/dev/null; do
  pid=$(pgrep -n -P "$app" 2>/dev/null || true)  # the program itself when a wrapper runs it
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/${pid:-$app}/status" 2>/dev/null)
  [ -n "$rss" ] && echo "$(date +%s) $rss" >>"$work/rss.txt"
  sleep "$sample" & wait $! 2>/dev/null
done
wait "$app"; code=$?
app=""
end=$(date +%s.%N)

fail=0
if [ "$code" -ne 0 ]; then echo "exit status $code"; fail=1; fi
if grep -qiE '=(-?nan|-?inf)' "$work/out.txt"; then
  echo "NaN or infinity in a shown position:"; grep -iE '=(-?nan|-?inf)' "$work/out.txt" | sort | uniq -c | head; fail=1
fi
if [ -s "$work/err.txt" ]; then echo "standard error:"; head -50 "$work/err.txt"; fail=1; fi
tail -3 "$work/out.txt" | tr '\n' ' '; echo
grep -qx 'programEnded=0' "$work/out.txt" || { echo "the program did not live to the end"; fail=1; }
kinds=$(sed -n 's/^viewKind=//p' "$work/out.txt" | sort -u | tr '\n' ' ')
echo "view kinds seen: $kinds"
if [ "$frames" -ge 2000 ] && [ "$kinds" != "1 2 3 4 5 " ]; then echo "not every view was shown"; fail=1; fi
drawn=$(sed -n 's/^framesDrawn=//p' "$work/out.txt")
echo "passes=$done_frames framesDrawn=${drawn:-?} seconds=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}')"
if [ -s "$work/rss.txt" ]; then
  # The first samples fall in start-up, while the catalogues are read.
  awk '{v[NR] = $2; if ($2 > max) max = $2} END {
    printf "rss_kb at 10%%=%d 25%%=%d 50%%=%d 75%%=%d end=%d max=%d samples=%d\n",
      v[int(NR * 0.1) + 1], v[int(NR * 0.25) + 1], v[int(NR * 0.5) + 1], v[int(NR * 0.75) + 1], v[NR], max, NR }' "$work/rss.txt"
fi
[ "$fail" -eq 0 ] && echo ok
exit "$fail"
