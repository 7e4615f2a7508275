#!/usr/bin/env bash
# Sets up the machine, builds the program and what it loads at run time (not the tests or the
# benchmarks), and starts it in a window: run.sh [DIR]
# On the program directory DIR (or $VESKODKY_HOME) as it stands; without one, on a trial
# directory with the protocol server on this machine (scripts/trial.sh).
set -euo pipefail
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then VESKODKY_HOME=$1; shift; fi
[ -z "${VESKODKY_HOME:-}" ] || export VESKODKY_HOME=$(realpath -m -- "$VESKODKY_HOME")
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
program=build/bin/Veskodky
trial=()
if [ -z "${VESKODKY_HOME:-}" ]; then
  cmake --build build -j "$(nproc)" --target Veskodky protocol_server notegen
  trial=(bash scripts/trial.sh)
else
  cmake --build build -j "$(nproc)" --target Veskodky
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the program runs on a virtual X display (Xvfb), where no window"
  echo "can be seen. Stop it with Ctrl+C."
  exec "${trial[@]}" bash scripts/virtual_display.sh "$program" "$@"
fi
exec "${trial[@]}" "$program" "$@"
