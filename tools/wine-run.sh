#!/usr/bin/env bash
# Runs one Windows program under Wine and hands back its exit code: ctest's emulator for the
# Windows test builds (CMAKE_CROSSCOMPILING_EMULATOR), 32-bit and 64-bit alike.
#
# Usage: tools/wine-run.sh <exe> [args...]
#
# The prefix is a throwaway one: $PCSC_WINEPREFIX when set, otherwise wine-prefix/ in the
# CMake build folder that holds <exe>. It is made when missing. The wineserver it leaves
# behind ends a minute after the last program; `wineserver -k` with the same WINEPREFIX ends it
# at once.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 <exe> [args...]" >&2
  exit 2
fi
exe=$1
shift
# shellcheck source=SCRIPTDIR/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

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

# Also brings the server and the services up with none of our descriptors: started from the
# test itself they would hold ctest's output pipe open after it, or for good.
PCSC_WINESERVER_LINGER=60 pcsc_make_prefix "$prefix"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
pcsc_wine_env
exec "$pcsc_wine64" "$exe" "$@"
