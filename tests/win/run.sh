#!/usr/bin/env bash
# The windows test tier: the win64 build's tests under Wine, in a prefix made fresh for the run.
# Expects build/win64 to be built (./test.sh does that first).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1

prefix=$PWD/build/win64/wine-prefix
export PCSC_WINEPREFIX=$prefix
end_wine() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k </dev/null >/dev/null 2>&1 || true
}
trap end_wine EXIT

end_wine
rm -rf "$prefix"
if ! tools/wine-prefix.sh "$prefix"; then
  echo "windows tier: could not make the Wine prefix $prefix" >&2
  exit 1
fi
ctest --preset win64
