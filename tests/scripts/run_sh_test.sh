#!/usr/bin/env bash
# scripts/run.sh with stand-ins for the package query, cmake, xvfb-run and the trial's tools:
# on a program directory the user names, it builds only the program's target, leaves the
# directory as it is and, without a display, says how to stop the program; without one, it
# starts the program on the trial directory.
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
echo "home $VESKODKY_HOME" >> "$CALLS"
SHIM
chmod +x "$shims"/*
export CALLS=$shims/calls
mkdir "$shims/named"
output=$(cd "$shims" && env -u DISPLAY -u WAYLAND_DISPLAY -u VESKODKY_HOME PATH="$shims:$PATH" \
  bash "$source_dir/scripts/run.sh" named)

fail() { echo "FAILED: $*"; echo "--- calls"; cat "$CALLS"; echo "--- output"; echo "$output"; exit 1; }
builds=$(grep '^cmake --build' "$CALLS") || fail "nothing built"
[ "$(echo "$builds" | wc -l)" -eq 1 ] || fail "more than one build"
echo "$builds" | grep -q -- '--target Veskodky$' || fail "the build is not the program's target alone"
grep -q '^xvfb-run -a build/bin/Veskodky$' "$CALLS" || fail "the program was not started"
grep -qx "home $shims/named" "$CALLS" || fail "the program did not get the named directory"
[ -z "$(ls -A "$shims/named")" ] || fail "the named directory was changed"
echo "$output" | grep -q 'Stop it with Ctrl+C' || fail "no word on how to stop the program"

# Without a directory: the trial, with stand-ins for the server and the note generator.
mkdir -p "$shims/build/bin"
cat > "$shims/build/bin/protocol_server" <<'SHIM'
#!/bin/sh
echo "listening on 127.0.0.1:4567"
exec sleep 30
SHIM
cat > "$shims/build/bin/notegen" <<'SHIM'
#!/bin/sh
while [ $# -gt 1 ]; do [ "$1" = --out ] && : > "$2"; shift; done
SHIM
chmod +x "$shims/build/bin/"*
touch "$shims/build/bin/BTPrinterDLL.dll" "$shims/build/bin/PrintCE.dll"
: > "$CALLS"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u VESKODKY_HOME PATH="$shims:$PATH" \
  VESKODKY_BUILD="$shims/build" VESKODKY_TRIAL="$shims/trial" bash "$source_dir/scripts/run.sh")
grep -q -- '--target Veskodky protocol_server notegen$' "$CALLS" || fail "the trial's tools were not built"
grep -q '^xvfb-run -a build/bin/Veskodky$' "$CALLS" || fail "the program was not started"
grep -qx "home $shims/trial/program" "$CALLS" || fail "the program did not get the trial directory"
grep -q '^Port=4567$' "$shims/trial/program/Prednastaveni.ini" || fail "the connection does not point at the server"
echo "run.sh builds the program alone for a named directory, and the trial without one"
