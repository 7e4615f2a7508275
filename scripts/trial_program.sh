#!/usr/bin/env bash
# Makes a program directory for a trial against the protocol server on this machine:
#   trial_program.sh DIR PORT
# DIR gets the stand-in printer libraries of the build directory build (or $VESKODKY_BUILD),
# writing receipts into tisk.prn and labels into stitky.prn, and the connection preset of the
# company Zkouska: the server on 127.0.0.1:PORT, user ridic, password heslo. Veskodky.ini selects
# Zkouska when it has no settings yet; printer settings and tables already there stay.
set -euo pipefail
[ $# -eq 2 ] || { echo "Usage: $0 DIR PORT" >&2; exit 2; }
program=$1
port=$2
bin=${VESKODKY_BUILD:-$(dirname "$0")/../build}/bin
for library in BTPrinterDLL.dll PrintCE.dll; do
  [ -e "$bin/$library" ] || { echo "$bin/$library is missing: build it first" >&2; exit 1; }
done
mkdir -p "$program"

cp "$bin/BTPrinterDLL.dll" "$bin/PrintCE.dll" "$program/"
if [ ! -e "$program/BTPrinterDLL.ini" ]; then
  printf '; Trial: the receipts are appended to tisk.prn\n[Printer]\nFile=tisk.prn\n' \
    >"$program/BTPrinterDLL.ini"
fi
if [ ! -e "$program/PrintCE.ini" ]; then
  {
    echo '; Trial: the labels of every port are appended to stitky.prn'
    for printer_port in COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 COM10 COM11 COM12 \
      FILE NET IR; do
      printf '[%s]\nFile=stitky.prn\n' "$printer_port"
    done
  } >"$program/PrintCE.ini"
fi

# The connection dialog keeps the server fields locked for a driver: the company's preset
# gives the server.
cat >"$program/Prednastaveni.ini" <<PRESET
; Trial: the company Zkouska is the protocol server on this machine.
[1]
Firma=Zkouska
IPAdresa=127.0.0.1
Port=$port
Uzivatel=ridic
Heslo=heslo
SouborNastaveni=PDA
PRESET
[ -e "$program/Veskodky.ini" ] || printf '[Connect]\nFirma=Zkouska\n' >"$program/Veskodky.ini"
