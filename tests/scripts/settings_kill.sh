#!/usr/bin/env bash
# Killing the program while it saves the settings never damages udaje.dat.
# vizura-batch saves the horizon alignment over and over (Ctrl+F1, Right,
# Enter: one whole rewrite of udaje.dat per cycle) and is killed with SIGKILL
# at a random moment. After every kill the file must be the previous one or a
# newer complete one: seven CR LF records, all but the panorama record
# unchanged, and read back by the program itself at the next start. A kill
# between creating a temporary file and renaming it leaves that one temporary
# file behind (it is never read; the count of such kills is printed), and the
# next start removes it: there is never more than one, and none after the
# last start. The last file is finally read back by the program.
# KILL_ITERATIONS sets the number of kills (default 100).
set -u
batch="$1"; src="$3"
iterations="${KILL_ITERATIONS:-100}"
work=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill -9 "$app" 2>/dev/null; rm -rf "$work"' EXIT
data="$work/d"
mkdir "$data"
cp -r "$src/dataSk/." "$data/"
cp "$data/udaje.dat" "$work/original.dat"
# The committed file must hold the record this test rewrites.
[ "$(sed -n 6p "$work/original.dat")" = $'"obzor",0,0\r' ] || { echo "unexpected panorama record"; exit 1; }

{
  echo "data $data"
  echo "size 320 200"
  echo "pass"
  echo "print horizonShiftRight"
  for _ in $(seq 5000); do
    printf 'key CtrlF1\npass\nkey Right\npass\nkey Enter\npass\n'
  done
} >"$work/script.txt"

# The settings file with the panorama shifted right by $1.
expected_file() {
  sed "6s/^\"obzor\",0,0\r\$/\"obzor\",0,$1\r/" "$work/original.dat"
}

# The temporary files of the settings and of their backup (mkstemp's names).
temporaries() {
  find "$data" -maxdepth 1 -regex '.*/udaje\.dat\(\.bak\)?\.[A-Za-z0-9]\{6\}'
}

previous=0
midwrite=0
for i in $(seq "$iterations"); do
  "$batch" "$work/script.txt" >/dev/null 2>"$work/err.txt" &
  app=$!
  # Wait until start-up is over and the first save is in place, then kill at
  # a random moment within the next few saves. The first save holds the
  # value read at start-up plus one, so a file the program misread shows up
  # below as a shift that went back.
  for _ in $(seq 1500); do
    [ "$(sed -n 6p "$data/udaje.dat")" != $'"obzor",0,'"$previous"$'\r' ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.01
  done
  if ! kill -0 "$app" 2>/dev/null; then
    echo "kill $i: the program ended before it was killed"; cat "$work/err.txt"; exit 1
  fi
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -9 "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""

  line6=$(sed -n 6p "$data/udaje.dat" | tr -d '\r')
  shift=${line6#\"obzor\",0,}
  if ! [[ "$shift" =~ ^[0-9]+$ ]] || [ "$shift" -lt "$previous" ]; then
    echo "kill $i: bad panorama record after the kill: '$line6' (before: $previous)"
    od -c "$data/udaje.dat" | tail -5; exit 1
  fi
  if ! expected_file "$shift" | cmp -s - "$data/udaje.dat"; then
    echo "kill $i: udaje.dat is neither the old nor a complete new file"
    od -c "$data/udaje.dat" | tail -8; exit 1
  fi
  leftovers=$(temporaries | wc -l)
  if [ "$leftovers" -gt 1 ]; then
    echo "kill $i: $leftovers temporary files"; ls -la "$data"; exit 1
  fi
  [ "$leftovers" -eq 1 ] && midwrite=$((midwrite + 1))
  previous=$shift
done
read_back=$(printf 'data %s\nsize 320 200\npass\nprint horizonShiftRight siteIndex\n' "$data" | "$batch" -)
[ "$read_back" = "horizonShiftRight=$previous
siteIndex=1" ] || { echo "read back: $read_back (expected shift $previous)"; exit 1; }
[ -z "$(temporaries)" ] || { echo "temporary files left after a start:"; temporaries; exit 1; }
echo "kills=$iterations saves=$previous killed_mid_write=$midwrite"
[ "$previous" -gt 0 ] || { echo "no save happened before the kills"; exit 1; }
echo ok
