#!/usr/bin/env bash
# Through the whole program: open the site list from the menu bar, type a new
# name and position for site 2, pick its dot, save; a second start reads the
# saved file and has site 2 in use. Works on a copy of the settings file.
set -u
batch="$1"; src="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/dataSk/udaje.dat" "$work/udaje.dat"

# 1280 x 1024: the menu bar starts at column 71, "Miesta" is entry 6 (column
# 127); the list's anchor is (16, 64). A cell (row, column) is clicked at
# pixel (8 * (column - 1) + 3, 14 * (row - 1) + 5).
first=$("$batch" - <<SCRIPT
data $work
size 1280 1024
today 2026-12-24
pass
mouse 1011 19 1
pass
print siteListShown
line Trnava, the old town
mouse 531 299 1
pass
line 17.3510
mouse 555 313 1
pass
line 48.2240
mouse 683 313 1
pass
mouse 731 299 1
pass
print siteIndex longitudeHours
mouse 603 509 1
pass
mouse 603 509
pass
SCRIPT
)
expected_first="siteListShown=1
siteIndex=2"
got_first=$(printf '%s\n' "$first" | grep -v '^longitudeHours=')
if [ "$got_first" != "$expected_first" ]; then
  echo "first run:"; echo "$first"; exit 1
fi
applied=$(printf '%s\n' "$first" | grep '^longitudeHours=')

line2=$(sed -n 2p "$work/udaje.dat")
[ "$line2" = $'"Trnava",17.351,48.224,1,"SEC","SELC",1\r' ] || { echo "saved: $line2" | od -c | head; exit 1; }
[ "$(grep -c $',1\r$' "$work/udaje.dat")" = 1 ] || { cat "$work/udaje.dat"; exit 1; }

second=$("$batch" - <<SCRIPT
data $work
size 1280 1024
today 2026-12-24
pass
print siteIndex siteList.name[2] longitudeHours zoneName
SCRIPT
)
expected_second="siteIndex=2
siteList.name[2]=Trnava
$applied
zoneName=SEC"
if [ "$second" != "$expected_second" ]; then
  echo "after the restart:"; echo "$second"; echo "expected:"; echo "$expected_second"; exit 1
fi
echo ok
