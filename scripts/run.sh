#!/usr/bin/env bash
# Sets up the machine, builds the program and what it loads at run time (not the tests or the
# benchmarks), and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Veskodky
program=build/bin/Veskodky
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program runs on a virtual X display (xvfb-run), where no window"
  echo "can be seen. Stop it with Ctrl+C."
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
