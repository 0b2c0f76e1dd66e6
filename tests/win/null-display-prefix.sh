#!/usr/bin/env bash
# Starts and stops the Wine prefix of the suites that make windows in-process (window/, leaks/),
# whose desktop has the null display driver.
#
# Usage: null-display-prefix.sh start|stop <prefix-dir>
#
# start: the usual throwaway prefix with Graphics=null, its server up for a minute after the
#        last program. With the null driver Wine makes, shows and paints windows with no X
#        server at all, and whatever DISPLAY says.
# stop:  ends that prefix's wineserver and everything it started.
set -euo pipefail

if [[ $# -ne 2 || ( $1 != start && $1 != stop ) ]]; then
  echo "usage: $0 start|stop <prefix-dir>" >&2
  exit 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib.sh"

if [[ $1 == stop ]]; then
  pcsc_end_prefix "$2"
  exit 0
fi

PCSC_WINESERVER_LINGER=60 pcsc_make_prefix "$2"
marker="$2/.pcsc-null-display"
if [[ ! -f $marker ]]; then
  reg="$2/pcsc-null-display.reg"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="null"\n' >"$reg"
  pcsc_regedit "$2" "$reg"
  rm -f "$reg"
  # The desktop takes its driver when it starts: the one booted above still has the old one.
  pcsc_end_prefix "$2"
  touch "$marker"
fi
PCSC_WINESERVER_LINGER=60 pcsc_make_prefix "$2"
