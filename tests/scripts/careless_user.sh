#!/usr/bin/env bash
# What a careless user or a damaged disk can do, case by case through the
# whole program: an unreadable settings file is never overwritten, typed
# angles are held to their ranges when typed (and so survive a save and a
# new start), and the W and E keys go round the globe.
set -u
batch="$1"; src="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
sites='"Bratislava",17.0624,48.0853,1,"SEC","SELC",1\r\n"Kosice",21.1529,48.425,1,"SEC","SELC",0\r\n"Three",1,2,0,"A","B",0\r\n"Four",1,2,0,"A","B",0\r\n"Five",1,2,0,"A","B",0\r\n"obzor",0,0\r\n"rezerva",0,0\r\n'

# One case: NAME, the script's own lines (after the common head), the
# expected print output. The data folder is $work/NAME with the sites above.
check() {
  local name="$1" body="$2" expected="$3" out
  mkdir -p "$work/$name"
  [ -f "$work/$name/udaje.dat" ] || printf "$sites" >"$work/$name/udaje.dat"
  out=$(printf 'data %s\nsize 1280 1024\ntoday 2026-06-15\npass\n%s\n' "$work/$name" "$body" |
        ${RUN_AS:-} "$batch" - 2>"$work/$name.err")
  if [ "$out" != "$expected" ]; then
    echo "case $name:"; echo "$out" | diff <(echo "$expected") - | head -20; fail=1
  fi
}

# At 1280 x 1024 the bar starts at column 71; a cell (row, column) is clicked
# at pixel (8 * (column - 1) + 3, 14 * (row - 1) + 5). The site list's anchor
# is (16, 64): site 1's latitude field is (19, 84), its longitude (19, 69),
# "Ulož" (37, 74).
click() { printf 'mouse %d %d 1\npass\nmouse %d %d 0\npass\n' $((8 * ($2 - 1) + 3)) $((14 * ($1 - 1) + 5)) \
          $((8 * ($2 - 1) + 3)) $((14 * ($1 - 1) + 5)); }
sitelist=$(click 2 127)
save=$(click 37 74)

# 2. Typed site angles: held at the poles and at 180 degrees as typed; the
# saved file and a new start give back the same values.
check typed "$sitelist
line 4294967296
$(click 19 84)
line -1e30
$(click 19 69)
$save
print siteList.latitudeDms[1] siteList.longitudeDms[1] saveFailed" \
'siteList.latitudeDms[1]=90
siteList.longitudeDms[1]=-180
saveFailed=0'
grep -q '^"Bratislava",-180,90,1,' "$work/typed/udaje.dat" || { echo "typed: saved"; head -1 "$work/typed/udaje.dat"; fail=1; }
cp "$work/typed/udaje.dat" "$work/typed.first"
check typed "print siteList.latitudeDms[1] latitude longitudeHours
$sitelist
$save" \
'siteList.latitudeDms[1]=90
latitude=1.57079625
longitudeHours=-12'
cmp -s "$work/typed.first" "$work/typed/udaje.dat" || { echo "typed: a second save changed the file"; fail=1; }

# 3. Typed object coordinates: right ascension reduced to 0..360 degrees,
# declination held to +-90; locked on, the view centre is that place.
# "Rozne" is at column 117, its item "Objekt" on row 7; the panel's R.A.
# line is row 8, column 45; "Zamkni" at column 95, "Objekt" on row 16.
# "Objekt" of "Rozne" toggles the panel; a panel once answered comes back
# only after it was switched off and on.
objekt() { printf '%s\nmouse 934 89\npass\n%s\n' "$(click 2 117)" "$(click 7 117)"; }
check object "$(objekt)
line 1e38
line -1e38
$(click 8 45)
print typedObjectRa typedObjectDec
$(objekt)
$(objekt)
line -30
line 725
$(click 8 45)
print typedObjectRa typedObjectDec
$(click 2 95)
$(click 16 95)
print lockTarget centreRa centreDec" \
'typedObjectRa=128
typedObjectDec=-90
typedObjectRa=330
typedObjectDec=90
lockTarget=12
centreRa=5.75958633
centreDec=1.57079637'

# The W and E keys go round the globe: 190 degrees east of Bratislava is
# 152.9 degrees west.
check longitude "$(for _ in $(seq 190); do printf 'key e\npass\n'; done)
print longitudeHours siteIndex" \
'longitudeHours=-10.1928988
siteIndex=0'

# 1. An unreadable settings file (a user's file with no read permission):
# the sites start blank, every save is refused with the failure on standard
# error and the status line, and the file is left exactly as it was. Needs a
# user that the permission stops, so it runs as nobody when we are root.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  mkdir -p "$work/locked"
  printf "$sites" >"$work/locked/udaje.dat"
  cp "$work/locked/udaje.dat" "$work/locked.before"
  chmod 000 "$work/locked/udaje.dat"
  chmod 777 "$work/locked"; chmod 755 "$work"
  RUN_AS="setpriv --reuid=nobody --regid=nogroup --clear-groups" check locked "print settingsUnreadable siteIndex
$sitelist
$save
key CtrlF1
pass
key Enter
pass
print saveFailed statusText statusSubject" \
'settingsUnreadable=1
siteIndex=0
saveFailed=1
statusText=Nepodarilo sa ulo.zi.t
statusSubject=udaje.dat'
  chmod 644 "$work/locked/udaje.dat"
  cmp -s "$work/locked.before" "$work/locked/udaje.dat" || { echo "locked: the file was changed"; fail=1; }
  [ "$(grep -c 'not saving' "$work/locked.err")" = 2 ] || { echo "locked: standard error:"; cat "$work/locked.err"; fail=1; }
  [ "$(ls -A "$work/locked")" = udaje.dat ] || { echo "locked: left behind:"; ls -A "$work/locked"; fail=1; }
else
  echo "unreadable settings case skipped: needs root, setpriv and the user nobody"
fi

[ "$fail" = 0 ] && echo ok
exit "$fail"
