#!/usr/bin/env bash
# Instructions the update and draw steps execute for the views of
# tools/bench/sky_views.sh, counted by valgrind's callgrind: the same count
# for the same program and input whatever else the machine is doing, so a
# refactoring's cost shows to a fraction of a percent where timed frames on a
# shared machine vary by tens of percent.
#   tools/bench/frame_instructions.sh BATCH [FRAMES] [VIEW...]
# Prints one line per view, "NAME Ir=N": every update and draw step of the
# view's script, the passes that reach the view and FRAMES timed frames
# (default 10). Compare two programs on the same views; two FRAMES values
# give the cost of a frame alone.
# SIZE, LABELS, OBJECTS and NIGHT pass to sky_views.sh. Run from the project
# folder; each view takes a minute or two (the start-up runs under valgrind
# too, uncounted).
set -euo pipefail
batch=$(realpath "${1:?usage: frame_instructions.sh BATCH [FRAMES] [VIEW...]}")
frames=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
command -v valgrind >/dev/null || { echo "frame_instructions.sh: valgrind is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/counted.sh" <<WRAP
#!/usr/bin/env bash
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='updateFrame*' --toggle-collect='drawFrame*' \\
  --callgrind-out-file="$work/out.\$\$" "$batch" "\$@" >/dev/null 2>&1
awk '/^(summary|totals):/ { print "Ir=" \$2; exit }' "$work/out.\$\$"
rm -f "$work/out.\$\$"
WRAP
chmod +x "$work/counted.sh"
bash "$(dirname "$0")/sky_views.sh" "$work/counted.sh" "$frames" "" "$@"
