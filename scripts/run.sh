#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it in a window: run.sh [DIR]
# On the program directory DIR (or $VESKODKY_HOME) as it stands; without one, on a trial
# directory with the protocol server on this machine (scripts/trial.sh).
set -euo pipefail
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then VESKODKY_HOME=$1; shift; fi
[ -z "${VESKODKY_HOME:-}" ] || export VESKODKY_HOME=$(realpath -m -- "$VESKODKY_HOME")
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
program=build/bin/Veskodky
trial=()
if [ -z "${VESKODKY_HOME:-}" ]; then
  cmake --build build --target protocol_server notegen >/dev/null
  trial=(bash scripts/trial.sh)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the program on a virtual X display (xvfb-run)."
  exec "${trial[@]}" xvfb-run -a "$program" "$@"
fi
exec "${trial[@]}" "$program" "$@"
