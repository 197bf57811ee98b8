#!/usr/bin/env bash
# Through the whole program: the settings file read at start-up decides the
# site; the clock key draws one stepped frame when starting and nothing when
# stopping; saving the horizon alignment rewrites only the panorama record.
set -u
batch="$1"; src="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '"Bratislava",17.0642,48.0855,1,"SEC","SELC",0\r\n"Kosice",21.1532,48.44,1,"SEC","SELC",1\r\n"Nowhere",-74.0021,-40.4251,-5,"EST","EDT",0\r\n"",0,0,0,"","",0\r\n"Sydney",151.1233,-33.5206,10,"AEST","AEDT",0\r\n"nopanorama",3,-2\r\n"spare",7,-9\r\n' >"$work/udaje.dat"
cp "$work/udaje.dat" "$work/before.dat"

out=$("$batch" - <<SCRIPT
data $work
size 1280 1024
today 2026-06-15
pass
print siteIndex zoneName otherZoneOffset framesDrawn
key m
pass
print clockHour framesDrawn
key m
pass
print clockHour framesDrawn
key CtrlF1
pass
key Left
pass
key Enter
pass
print horizonAdjust horizonShiftRight framesDrawn
SCRIPT
)
# In June the site's summer time is in force from the start.
expected='siteIndex=2
zoneName=SELC
otherZoneOffset=1
framesDrawn=1
clockHour=21
framesDrawn=2
clockHour=21
framesDrawn=2
horizonAdjust=0
horizonShiftRight=-3
framesDrawn=4'
if [ "$out" != "$expected" ]; then
  echo "unexpected output:"; echo "$out"; exit 1
fi
# Only the panorama record changed, byte for byte.
sed 's/"nopanorama",3,-2/"nopanorama",3,-3/' "$work/before.dat" >"$work/expected.dat"
cmp "$work/expected.dat" "$work/udaje.dat" || { od -c "$work/udaje.dat" | head -20; exit 1; }
# Nothing but the settings file and the backup of the one it replaced was
# written, and no temporary file is left.
cmp "$work/before.dat" "$work/udaje.dat.bak" || exit 1
[ "$(ls "$work" | sort | tr '\n' ' ')" = "before.dat expected.dat udaje.dat udaje.dat.bak " ] || { ls -la "$work"; exit 1; }
echo ok
