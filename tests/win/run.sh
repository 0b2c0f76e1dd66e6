#!/usr/bin/env bash
# The windows test tier: the GoogleTest suites of the 32-bit build (the product's own code, under
# Wine's WOW64 as on 64-bit Windows) and of the 64-bit twin, each in a prefix made fresh for the
# run. Expects build/win32-tests and build/win64 to be built (./test.sh does that first): each
# suite also starts the other build's helper process. A prefix takes over a gigabyte, so each
# preset's two go when its suites are done (PCSC_KEEP_PREFIXES=1 keeps them for a look).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 1
source tools/lib.sh

prefixes=()
trap 'for p in "${prefixes[@]}"; do pcsc_end_prefix "$p"; done' EXIT

failed=0
for preset in win32-tests win64; do
  prefix=$PWD/build/$preset/wine-prefix
  prefixes+=("$prefix" "$PWD/build/$preset/null-display-wine-prefix")
  pcsc_end_prefix "$prefix"
  rm -rf "$prefix"
  case $preset in
    win32-tests) echo "windows tier: the i686 suites (32-bit, under WOW64), build/$preset" ;;
    *) echo "windows tier: the x86_64 suites (the 64-bit twin), build/$preset" ;;
  esac
  if ! pcsc_make_prefix "$prefix"; then
    echo "windows tier: could not make the Wine prefix $prefix" >&2
    failed=1
    continue
  fi
  PCSC_WINEPREFIX=$prefix ctest --preset "$preset" || failed=1
  # What each GoogleTest suite ran, from ctest's own log, and each case the emulator took down.
  grep -hE '^\[==========\] .* ran\.|^\[  (PASSED|FAILED)  \]|^\[  CRASHED \]|^\[ CUT SHORT \]|^\[ EMULATOR \] [^ ]*:' \
    "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null | sed "s/^/  $preset: /"
  for done_with in "$prefix" "$PWD/build/$preset/null-display-wine-prefix"; do
    pcsc_end_prefix "$done_with"
    [[ ${PCSC_KEEP_PREFIXES:-0} == 1 ]] || rm -rf "$done_with" "$done_with.lock"
  done
done
exit "$failed"
