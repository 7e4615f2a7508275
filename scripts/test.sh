#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: a normal build, a build with AddressSanitizer
# and UndefinedBehaviorSanitizer, and a short run of each fuzz target. Each step says how long it
# took, on the clock and in CPU time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
TIMEFORMAT="-- took %0R s (CPU %0U s user, %0S s system)"
# Line tables are debug information enough for the backtraces of a failing test, and compile in a
# third less time than full debug information.
line_tables=-g1
# A build from scratch compiles the sources of a target in batches: each batch parses the headers
# once for all its files.
unity=-DCMAKE_UNITY_BUILD=ON

echo "== build and test"
time bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo $unity \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $line_tables -DNDEBUG"
time ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
time bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DVESKODKY_SANITIZE=ON \
  -DVESKODKY_BENCH=OFF $unity -DCMAKE_CXX_FLAGS_DEBUG="$line_tables"
sanitized_ctest() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:$1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 "${@:2}"
}
# The leak check names the functions of each known leak's stack before it is suppressed, which
# takes up to a fifth of a second in a test process that shows windows: the run goes without
# names, and the tests that fail run again with them, so that their reports say where.
status=0
time sanitized_ctest symbolize=0 || status=$?
if ((status)); then
  echo "== the failed tests again, with function names in their reports"
  sanitized_ctest symbolize=1 --rerun-failed || true
  exit "$status"
fi

echo "== fuzz targets, a short bounded run each"
time bash scripts/fuzz.sh 30
echo "== all steps took $SECONDS s"
