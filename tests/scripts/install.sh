#!/usr/bin/env bash
# Installed like a desktop application: `cmake --install` into a temporary
# DESTDIR puts the programs, data, menu entry, icon and man page in their
# places; the installed vizura-batch finds its data from anywhere, keeps the
# user's files in $XDG_DATA_HOME/vizura/ (the panorama mask and profile in
# the cache folder) and leaves the installed folder
# untouched; a data folder it cannot write sends them there too; the .deb
# holds the same paths; the window program's command line and its start
# without a display; the menu entry, AppStream metainfo, man page and the
# package checked by Debian's tools (desktop-file-validate, appstreamcli,
# lintian).
set -u
batch="$1"; window="$2"; src="$3"
build=$(cd "$(dirname "$batch")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The window program's system libraries keep allocations to the end.
window_asan="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
root="$work/root"
expected="usr/bin/vizura usr/bin/vizura-batch usr/share/vizura/dataSk/kat1.dat
usr/share/vizura/dataSk/udaje.dat usr/share/vizura/dataSk/obzor.bmp
usr/share/applications/vizura.desktop usr/share/icons/hicolor/48x48/apps/vizura.png
usr/share/icons/hicolor/64x64/apps/vizura.png usr/share/icons/hicolor/128x128/apps/vizura.png
usr/share/icons/hicolor/256x256/apps/vizura.png usr/share/icons/hicolor/512x512/apps/vizura.png
usr/share/metainfo/org.example.vizura.metainfo.xml usr/share/man/man6/vizura.6.gz
usr/share/man/man6/vizura-batch.6.gz usr/share/doc/vizura/copyright usr/share/doc/vizura/changelog.gz"
for f in $expected; do [ -e "$root/$f" ] || fail "not installed: $f"; done
# What a working copy's first start makes is not installed.
[ ! -e "$root/usr/share/vizura/dataSk/obzorc.bmp" ] || fail "the panorama mask was installed"
grep -q '^Categories=Education;Science;Astronomy;' "$root/usr/share/applications/vizura.desktop" ||
  fail "desktop entry categories"
# The menu entry, the software centres' entry and the man page, checked by
# Debian's own tools (tools/install-deps.sh installs them).
for tool in desktop-file-validate appstreamcli lintian; do
  command -v $tool >/dev/null || fail "$tool missing (tools/install-deps.sh installs it)"
done
desktop-file-validate "$root/usr/share/applications/vizura.desktop" || fail "desktop entry"
grep -q '^Name\[sk\]=V okne$' "$root/usr/share/applications/vizura.desktop" || fail "no desktop action V okne"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.example.vizura.metainfo.xml" ||
  fail "AppStream metainfo"
# Every key of the program's table (vizura --help) is in the installed man
# page, and so is every batch command (vizura-batch --help).
zcat "$root/usr/share/man/man6/vizura.6.gz" >"$work/man.txt" || fail "man page not compressed"
"$root/usr/bin/vizura" --help | sed -n '/^Keys/,/^See also/p' | sed -n 's/^  \([^ ]\(.*[^ ]\)\{0,1\}\)  .*/\1/p' >"$work/keys.txt"
[ "$(wc -l <"$work/keys.txt")" -gt 25 ] || { cat "$work/keys.txt"; fail "the key list of vizura --help"; }
while IFS= read -r key; do
  grep -qF ".B $(printf '%s' "$key" | sed 's/-/\\-/g')" "$work/man.txt" || fail "key $key not in the man page"
done <"$work/keys.txt"
"$root/usr/bin/vizura-batch" --help | sed -n '/^Commands/,/^print takes/p' | sed -n 's/^  \([a-z]*\).*/\1/p' >"$work/commands.txt"
[ "$(wc -l <"$work/commands.txt")" -gt 10 ] || fail "the command list of vizura-batch --help"
while IFS= read -r command; do
  grep -qx ".B $command.*" "$work/man.txt" || fail "batch command $command not in the man page"
done <"$work/commands.txt"

# The installed data folder read-only; run from a folder without data.
data="$root/usr/share/vizura/dataSk"
chmod -R a-w "$root/usr/share/vizura"
checksum() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(checksum "$data")
mkdir -p "$work/elsewhere" "$work/home"
run() {
  (cd "$work/elsewhere" && env -u VIZURA_DATA -u XDG_CACHE_HOME HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
     "$root/usr/bin/vizura-batch" -)
}
out=$(run <<'SCRIPT'
size 1280 1024
today 2026-06-15
pass
print dataDir userDir horizonShiftRight
key CtrlF1
pass
key Left
pass
key Enter
pass
print horizonShiftRight
SCRIPT
) || fail "first run"
want="dataDir=$data/
userDir=$work/xdg/vizura/
horizonShiftRight=0
horizonShiftRight=-1"
[ "$out" = "$want" ] || { echo "$out"; fail "first run output"; }
# The save started from the installed settings, with the one change.
sed 's/^"obzor",0,0/"obzor",0,-1/' "$data/udaje.dat" >"$work/want.dat"
cmp "$work/want.dat" "$work/xdg/vizura/udaje.dat" || fail "saved settings"
# What is made from the panorama goes to the cache folder (~/.cache without
# XDG_CACHE_HOME), not among the user's files.
for f in obzorc.bmp obzorl.dat; do
  [ -s "$work/home/.cache/vizura/$f" ] || fail "no $f in the cache folder"
  [ ! -e "$work/xdg/vizura/$f" ] || fail "$f among the user's files"
done
[ "$(checksum "$data")" = "$before" ] || fail "the installed data folder changed"
out=$(printf 'size 1280 1024\npass\nprint horizonShiftRight\n' | run) || fail "second run"
[ "$out" = "horizonShiftRight=-1" ] || { echo "$out"; fail "second run did not read the saved settings"; }

# A data folder that cannot be written (not an installed one): the user's
# files go to the XDG folder as well. Root writes anywhere, so as root the
# run drops to the user nobody.
ro="$work/ro"
mkdir -p "$ro/home"
cp -r "$data" "$ro/dataSk"
chmod -R a-w "$ro/dataSk"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    chmod 755 "$work" "$root" "$root/usr" "$root/usr/bin"
    chmod 777 "$ro/home"
  else
    echo "skipped the read-only folder: running as root without setpriv"
    as_user=(skip)
  fi
fi
if [ "${as_user[0]:-}" != skip ]; then
  rosum=$(checksum "$ro/dataSk")
  out=$(cd "$ro/home" && printf 'size 1280 1024\npass\nkey CtrlF1\npass\nkey Right\npass\nkey Enter\npass\nprint userDir\n' |
        env -u VIZURA_DATA -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$ro/home" "${as_user[@]}" "$root/usr/bin/vizura-batch" --data "$ro/dataSk" -) ||
    fail "read-only run"
  [ "$out" = "userDir=$ro/home/.local/share/vizura/" ] || { echo "$out"; fail "read-only user folder"; }
  grep -q '^"obzor",0,1' "$ro/home/.local/share/vizura/udaje.dat" || fail "read-only save"
  [ "$(checksum "$ro/dataSk")" = "$rosum" ] || fail "the read-only folder changed"
fi

# The window program's command line, and no display: a message, status 1.
"$root/usr/bin/vizura" --help >"$work/help.txt" || fail "--help"
grep -q -- "--window" "$work/help.txt" || fail "--help text"
"$root/usr/bin/vizura" --version | grep -q '^vizura [0-9]' || fail "--version"
"$root/usr/bin/vizura" --bogus 2>"$work/err.txt"; code=$?
[ "$code" -eq 2 ] || fail "--bogus gave $code"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || { cat "$work/err.txt"; fail "--bogus message"; }
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS="$window_asan" \
   HOME="$work/home" timeout 20 "$root/usr/bin/vizura") >"$work/out.txt" 2>&1; code=$?
[ "$code" -eq 1 ] || { cat "$work/out.txt"; fail "without a display: status $code"; }
grep -q '^vizura: cannot open a window: ' "$work/out.txt" || { cat "$work/out.txt"; fail "no-display message"; }
# No data anywhere: the places looked in, status 1.
(cd "$work/elsewhere" && env -u VIZURA_DATA "$root/usr/bin/vizura-batch" --data "$work/none" - </dev/null) 2>"$work/err.txt"; code=$?
[ "$code" -eq 1 ] && grep -q "looked in: $work/none" "$work/err.txt" || { cat "$work/err.txt"; fail "missing data folder"; }

# The Debian package: the same paths and the libraries it needs.
if command -v dpkg-deb >/dev/null; then
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no .deb made"
  listing=$(dpkg-deb -c "$deb")
  for f in $expected; do echo "$listing" | grep -Eq " \./$f( -> .*)?\$" || fail "not in the package: $f"; done
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "$depends" | grep -q libsdl2 && echo "$depends" | grep -q libpng || fail "package dependencies: $depends"
  # lintian: no error and no warning (the remaining notes are printed).
  lintian --allow-root --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
  if grep -q '^[EW]: ' "$work/lintian.txt"; then cat "$work/lintian.txt"; fail "lintian"; fi
  cat "$work/lintian.txt"
else
  echo "skipped the package: no dpkg-deb"
fi
echo ok
