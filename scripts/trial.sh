#!/usr/bin/env bash
# Runs the program on a trial program directory against the protocol server on this machine:
#   trial.sh COMMAND...   (the command that starts the program, e.g. build/bin/Veskodky)
# It uses the protocol server, the note generator and the printer libraries of the build
# directory build (or $VESKODKY_BUILD), which must be built.
# The trial directory (build/trial, or $VESKODKY_TRIAL) keeps the tables between runs:
#   program/         the program directory; printed receipts land in tisk.prn, labels in stitky.prn
#   server/files/    what the server sends: the configuration PDA.XML and the note Veskodka1234.xml
#   server/uploads/  what the server received
# The server listens on 127.0.0.1, port 4567 (or $VESKODKY_TRIAL_PORT; a free one when taken), and
# is stopped when the program ends; Ctrl+C reaches the program alone (the server runs in a
# session of its own), so that a transfer it is running ends in order.
set -euo pipefail
[ $# -gt 0 ] || { echo "Usage: $0 COMMAND..." >&2; exit 2; }
cd "$(dirname "$0")/.."
bin=${VESKODKY_BUILD:-build}/bin
for tool in protocol_server notegen; do
  [ -e "$bin/$tool" ] || { echo "$bin/$tool is missing: build it first" >&2; exit 1; }
done
trial=${VESKODKY_TRIAL:-build/trial}
mkdir -p "$trial"
trial=$(cd "$trial" && pwd)
program=$trial/program
files=$trial/server/files
uploads=$trial/server/uploads

mkdir -p "$files" "$uploads"

# What the server sends: the sample configuration and a small note, number 1234.
cp tools/notegen/Veskodky.cfg "$files/PDA.XML"
"$bin/notegen" small --number 1234 --out "$files/Veskodka1234.xml"

# The server, on the usual port when it is free.
log=$trial/server/protocol_server.log
started=$trial/server/listening
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
start_server() {
  rm -f "$started"
  setsid "$bin/protocol_server" --port "$1" --files "$files" --uploads "$uploads" \
    --user ridic:heslo >"$started" 2>>"$log" &
  server=$!
  for _ in $(seq 50); do
    if grep -q '^listening on ' "$started" 2>/dev/null; then return 0; fi
    if ! kill -0 "$server" 2>/dev/null; then
      wait "$server" 2>/dev/null || true
      server=
      return 1
    fi
    sleep 0.1
  done
  stop_server
  return 1
}
start_server "${VESKODKY_TRIAL_PORT:-4567}" || start_server 0 ||
  { echo "The protocol server did not start; see $log" >&2; exit 1; }
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$started")

# The program directory: printer libraries and the connection preset of the company Zkouska.
bash scripts/trial_program.sh "$program" "$port"

echo "Trial program directory: $program (protocol server on 127.0.0.1:$port)"
echo "In the program: \"Přenosy dat\", \"Načíst nastavení\"," \
  "then \"Načíst veskodku\" with number 1234."
echo "Receipts land in $program/tisk.prn, uploads in $uploads."
status=0
VESKODKY_HOME=$program "$@" || status=$?
exit "$status"
