#!/usr/bin/env bash
# Starts and stops the leak tests' own Wine prefix, whose desktop has the null display driver.
#
# Usage: leak-prefix.sh start|stop <prefix-dir>
#
# start: the usual throwaway prefix (tools/wine-prefix.sh) with Graphics=null, its server up
#        for a minute after the last program. With the null driver Wine makes, shows and paints
#        windows with no X server at all, and whatever DISPLAY says.
# stop:  ends that prefix's wineserver and everything it started.
set -euo pipefail

if [[ $# -ne 2 || ( $1 != start && $1 != stop ) ]]; then
  echo "usage: $0 start|stop <prefix-dir>" >&2
  exit 2
fi
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tools" && pwd)
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINELOADER=$wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
detached() { "$@" </dev/null >/dev/null 2>&1; }

if [[ $1 == stop ]]; then
  [[ -d $2 ]] || exit 0
  WINEPREFIX=$(cd "$2" && pwd)
  export WINEPREFIX
  detached "$wineserver" -k || true
  detached "$wineserver" -w || true
  exit 0
fi

PCSC_WINESERVER_LINGER=60 "$tools/wine-prefix.sh" "$2"
WINEPREFIX=$(cd "$2" && pwd)
export WINEPREFIX
marker="$WINEPREFIX/.pcsc-null-display"
if [[ ! -f $marker ]]; then
  reg="$WINEPREFIX/pcsc-null-display.reg"
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Graphics"="null"\n' >"$reg"
  if ! detached "$wine64" regedit /S "$reg"; then
    echo "$0: regedit failed in $WINEPREFIX" >&2
    exit 1
  fi
  rm -f "$reg"
  # The desktop takes its driver when it starts: the one booted above still has the old one.
  detached "$wineserver" -k || true
  detached "$wineserver" -w || true
  touch "$marker"
fi
detached "$wineserver" -p60 || true
detached "$wine64" wineboot
