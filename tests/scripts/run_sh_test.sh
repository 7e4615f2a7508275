#!/usr/bin/env bash
# scripts/run.sh on a copy of the scripts, with stand-ins for the package query, cmake, the
# program and the trial's tools: on a program directory the user names, it builds only the
# program's target, leaves the directory as it is and, without a display, starts the program on
# a virtual display of its own and says how to stop it; without a directory, it starts the
# program on the trial directory. Ctrl+C ends the program, the display and the trial's server
# and leaves no file behind; the program's own orderly end on Ctrl+C has its display and the
# trial's server until it is done.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
group=
display=
cleanup() {
  [ -z "$group" ] || kill -KILL -- "-$group" 2>/dev/null || true
  # The display and the server run in sessions of their own.
  [ -z "$display" ] || [ ! -e "/tmp/.X$display-lock" ] ||
    kill "$(tr -d ' ' <"/tmp/.X$display-lock")" 2>/dev/null || true
  [ ! -e "$work/calls" ] || sed -n 's/^server //p' "$work/calls" | xargs -r kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# run.sh works from the directory above its own: a copy of the scripts there finds the
# stand-ins below instead of the real build.
root=$work/root
mkdir -p "$root/scripts" "$root/tools/notegen" "$root/build/bin" "$work/shims" "$work/tmp"
cp "$source_dir"/scripts/*.sh "$root/scripts/"
cp "$source_dir/tools/notegen/Veskodky.cfg" "$root/tools/notegen/"
cat > "$work/shims/dpkg-query" <<'SHIM'
#!/bin/sh
printf 'install ok installed'
SHIM
cat > "$work/shims/cmake" <<'SHIM'
#!/bin/sh
echo "cmake $*" >> "$CALLS"
SHIM
cat > "$root/build/bin/Veskodky" <<'SHIM'
#!/bin/sh
echo "program $*" >> "$CALLS"
echo "home $VESKODKY_HOME" >> "$CALLS"
[ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && echo "display $DISPLAY" >> "$CALLS"
if [ -n "${STAY:-}" ]; then
  # As the program does on Ctrl+C: it ends in order, which takes a moment, then by the signal.
  ending() {
    kill "$pause" 2>/dev/null
    sleep 0.3
    [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && echo "ended on its display" >> "$CALLS"
    server=$(sed -n 's/^server //p' "$CALLS" | tail -n 1)
    [ -n "$server" ] && kill -0 "$server" 2>/dev/null && echo "ended with its server" >> "$CALLS"
    trap - INT
    kill -INT $$
  }
  trap ending INT
  echo "${DISPLAY#:}" > "$STAY"
  sleep 60 &
  pause=$!
  wait "$pause"
fi
SHIM
# As the real server, this one stops on SIGINT and SIGTERM (a shell script could not: a
# background command of a script starts with SIGINT ignored).
cat > "$root/build/bin/protocol_server" <<'SHIM'
#!/usr/bin/env python3
import os, signal, sys, time
with open(os.environ["CALLS"], "a") as calls:
    calls.write("server %d\n" % os.getpid())
print("listening on 127.0.0.1:4567", flush=True)
for stop in (signal.SIGINT, signal.SIGTERM):
    signal.signal(stop, lambda *_: sys.exit(0))
time.sleep(60)
SHIM
cat > "$root/build/bin/notegen" <<'SHIM'
#!/bin/sh
while [ $# -gt 1 ]; do [ "$1" = --out ] && : > "$2"; shift; done
SHIM
chmod +x "$work/shims"/* "$root/build/bin"/*
touch "$root/build/bin/BTPrinterDLL.dll" "$root/build/bin/PrintCE.dll"
export CALLS=$work/calls
: > "$CALLS"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u VESKODKY_HOME -u VESKODKY_BUILD -u VESKODKY_TRIAL \
    PATH="$work/shims:$PATH" TMPDIR="$work/tmp" "$@"
}
fail() {
  echo "FAILED: $*"; echo "--- calls"; cat "$CALLS"; echo "--- output"; echo "${output:-}"
  exit 1
}
no_files_left() {
  [ -z "$(ls -A "$work/tmp")" ] || fail "files left behind: $(ls -A "$work/tmp")"
}

# A directory the user names.
mkdir "$work/named"
output=$(cd "$work" && run bash "$root/scripts/run.sh" named)
builds=$(grep '^cmake --build' "$CALLS") || fail "nothing built"
[ "$(echo "$builds" | wc -l)" -eq 1 ] || fail "more than one build"
echo "$builds" | grep -q -- '--target Veskodky$' ||
  fail "the build is not the program's target alone"
grep -q '^program $' "$CALLS" || fail "the program was not started"
grep -q '^display :[0-9]*$' "$CALLS" || fail "the program had no virtual display"
grep -qx "home $work/named" "$CALLS" || fail "the program did not get the named directory"
[ -z "$(ls -A "$work/named")" ] || fail "the named directory was changed"
echo "$output" | grep -q 'Stop it with Ctrl+C' || fail "no word on how to stop the program"
no_files_left

# Without a directory: the trial.
: > "$CALLS"
output=$(run bash "$root/scripts/run.sh")
grep -q -- '--target Veskodky protocol_server notegen$' "$CALLS" ||
  fail "the trial's tools were not built"
grep -q '^program $' "$CALLS" || fail "the program was not started"
grep -qx "home $root/build/trial/program" "$CALLS" ||
  fail "the program did not get the trial directory"
grep -q '^Port=4567$' "$root/build/trial/program/Prednastaveni.ini" ||
  fail "the connection does not point at the server"
no_files_left

# Ctrl+C while the trial's program runs: the terminal sends SIGINT to the whole foreground
# process group (job control gives the run a group of its own).
: > "$CALLS"
set -m
run env STAY="$work/ready" bash "$root/scripts/run.sh" > "$work/output" 2>&1 &
group=$!
set +m
for _ in $(seq 200); do [ -s "$work/ready" ] && break; sleep 0.05; done
[ -s "$work/ready" ] || fail "the program did not start: $(cat "$work/output")"
display=$(cat "$work/ready")
kill -INT -- "-$group"
status=0
wait "$group" || status=$?
group_left=$(kill -0 -- "-$group" 2>/dev/null && echo yes || true)
group=
[ "$status" -eq 130 ] || fail "run.sh ended with $status after Ctrl+C"
grep -q '^ended on its display$' "$CALLS" || fail "the program's display went before its end"
grep -q '^ended with its server$' "$CALLS" ||
  fail "the trial's server went before the program's end"
server=$(sed -n 's/^server //p' "$CALLS" | tail -n 1)
! kill -0 "$server" 2>/dev/null || fail "the trial's server outlived Ctrl+C"
[ -z "$group_left" ] || fail "a process of the run outlived Ctrl+C"
[ ! -e "/tmp/.X$display-lock" ] || fail "the virtual display :$display outlived Ctrl+C"
no_files_left
echo "run.sh builds the program alone for a named directory, and the trial without one;" \
  "Ctrl+C leaves nothing"
