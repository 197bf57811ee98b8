#!/usr/bin/env bash
# A short soak: 2 000 passes of the frame loop with the clock running through
# every view, switch and panel, with no NaN shown and no early end. Under the
# sanitizer build this also catches memory errors and leaks.
set -u
batch="$1"; src="$3"
SOAK_SAMPLE=2 exec bash "$src/tools/soak.sh" "$batch" 2000 640 480
