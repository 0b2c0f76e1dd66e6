#!/usr/bin/env bash
# Runs one Windows program under wine64 and hands back its exit code: ctest's emulator for the
# win64 build (CMAKE_CROSSCOMPILING_EMULATOR).
#
# Usage: tools/wine-run.sh <exe> [args...]
#
# The prefix is a throwaway one: $PCSC_WINEPREFIX when set, otherwise wine-prefix/ in the
# CMake build folder that holds <exe>. It is made by tools/wine-prefix.sh when missing. The
# wineserver it leaves behind ends a minute after the last program; `wineserver -k` with the
# same WINEPREFIX ends it at once.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 <exe> [args...]" >&2
  exit 2
fi
exe=$1
shift
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

prefix=${PCSC_WINEPREFIX:-}
if [[ -z $prefix ]]; then
  dir=$(cd "$(dirname "$exe")" && pwd)
  while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do
    dir=$(dirname "$dir")
  done
  if [[ $dir == / ]]; then
    echo "$0: $exe is not inside a CMake build folder; set PCSC_WINEPREFIX" >&2
    exit 2
  fi
  prefix=$dir/wine-prefix
fi

if [[ ! -f $prefix/.pcsc-prefix-ready ]]; then
  PCSC_WINESERVER_LINGER=60 "$tools/wine-prefix.sh" "$prefix"
fi

export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Whatever Wine starts in the background (the server, winedevice.exe and the other services)
# inherits the descriptors of the program that started it. Started from here they would hold
# ctest's output pipe open for seconds after the test, or for good, so the server and the
# services are brought up first with none of ours. Both calls return at once when they are
# already up; the server's call fails harmlessly then.
/usr/lib/wine/wineserver -p60 </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1

exec /usr/lib/wine/wine64 "$exe" "$@"
