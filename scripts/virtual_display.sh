#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: virtual_display.sh COMMAND...
# The display (Xvfb) and its cookie live as long as the command; they are removed when it ends,
# also on Ctrl+C, so nothing is left behind. Ctrl+C reaches the command alone: the display runs
# in a session of its own and goes only once the command has ended in order.
set -euo pipefail
[ $# -gt 0 ] || { echo "Usage: $0 COMMAND..." >&2; exit 2; }
dir=
xvfb=
finish() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  [ -z "$dir" ] || rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
dir=$(mktemp -d -t veskodky-display.XXXXXX)
# The server takes the cookie whatever display number the entry names; the entry for the
# number the server picks is added once it is known.
cookie=$(mcookie)
export XAUTHORITY=$dir/Xauthority
xauth add :0 . "$cookie" 2>/dev/null
mkfifo "$dir/ready"
setsid Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp \
  3>"$dir/ready" >/dev/null 2>&1 &
xvfb=$!
number=
read -r number <"$dir/ready" || true
[ -n "$number" ] || { echo "The virtual display (Xvfb) did not start." >&2; exit 1; }
xauth add ":$number" . "$cookie" 2>/dev/null
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
