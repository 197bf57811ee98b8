#!/usr/bin/env bash
# Installs what is missing, builds Vizura with warnings as errors and runs the
# whole test suite, then builds again under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite once more, and ends with a
# minute of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"

# The source folders depend downward only.
bash tools/deps.sh

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIZURA_WERROR=ON -DVIZURA_BENCHMARKS=ON
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs" --timeout 900)

# The browser build, the Moon's unit tests in its WebAssembly, and its test
# in headless Chromium against the batch runner just built.
if command -v chromium >/dev/null && command -v emcmake >/dev/null; then
  JOBS="$jobs" bash tools/web/build.sh
  JOBS="$jobs" bash tools/web/unit_tests.sh
  node tools/web/browser_test.js build-web build-test/vizura-batch
else
  echo "test.sh: no chromium or emscripten: the browser test is skipped"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIZURA_WERROR=ON -DVIZURA_SANITIZE=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
   UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest --output-on-failure -j"$jobs" --timeout 1800)

# A minute of every fuzz target (clang++, libFuzzer) from the real data, one
# target per core at a time.
bash tools/fuzz.sh 40
echo "All tests passed."
