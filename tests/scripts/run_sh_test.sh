#!/usr/bin/env bash
# scripts/run.sh with stand-ins for the package query, cmake and xvfb-run on PATH: it builds
# only the program's target and, without a display, says how to stop the program.
set -euo pipefail
source_dir=$1
shims=$(mktemp -d)
trap 'rm -rf "$shims"' EXIT
cat > "$shims/dpkg-query" <<'SHIM'
#!/bin/sh
printf 'install ok installed'
SHIM
cat > "$shims/cmake" <<'SHIM'
#!/bin/sh
echo "cmake $*" >> "$CALLS"
SHIM
cat > "$shims/xvfb-run" <<'SHIM'
#!/bin/sh
echo "xvfb-run $*" >> "$CALLS"
SHIM
chmod +x "$shims"/*
export CALLS=$shims/calls
output=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$shims:$PATH" bash "$source_dir/scripts/run.sh")

fail() { echo "FAILED: $*"; echo "--- calls"; cat "$CALLS"; echo "--- output"; echo "$output"; exit 1; }
builds=$(grep '^cmake --build' "$CALLS") || fail "nothing built"
[ "$(echo "$builds" | wc -l)" -eq 1 ] || fail "more than one build"
echo "$builds" | grep -q -- '--target Veskodky$' || fail "the build is not the program's target alone"
grep -q '^xvfb-run -a build/bin/Veskodky$' "$CALLS" || fail "the program was not started"
echo "$output" | grep -q 'Stop it with Ctrl+C' || fail "no word on how to stop the program"
echo "run.sh builds the program alone and says how to stop it"
