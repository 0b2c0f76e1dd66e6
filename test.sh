#!/usr/bin/env bash
# Builds the four presets and runs every test tier; what CI runs, and what a newcomer runs first.
#
# Usage: ./test.sh
# On a fresh Debian 12 machine, as root, it first installs the packages that are missing. It
# needs no display and no input. Each tier prints its name and PASS or FAIL; the run ends with
# a summary and exits non-zero when any build or tier failed.
#
# Adding a tier: one `tier NAME COMMAND...` line at the bottom. A COMMAND given as a path that
# does not exist fails as "missing" (never skipped). A tier ends every process it starts; a
# tier that makes a Wine prefix keeps it under build/<preset>/, where the exit trap below ends
# its wineserver should the tier have been cut short.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1
logs=build/test-logs
mkdir -p "$logs"

# ---------------------------------------------------------------- set-up

# The packages that are missing, then the 32-bit Wine that runs the shipped exe
# (tools/provision.sh says what that changes on the machine). Any step that fails ends the run:
# the tests never fall back to the 64-bit twin. The tiers make their own Wine prefixes and
# displays (tools/wine-env.sh), and the exit trap below ends them.
# shellcheck source=SCRIPTDIR/tools/provision.sh
source tools/provision.sh
# shellcheck source=SCRIPTDIR/tools/wine-env.sh
source tools/wine-env.sh
pcsc_log_dir=$PWD/$logs
if ! pcsc_install "${pcsc_packages_build[@]}" "${pcsc_packages_wine[@]}" "${pcsc_packages_test[@]}"; then
  echo "test.sh: installing the packages failed" >&2
  exit 1
fi
if ! pcsc_setup_wow64; then
  echo "test.sh: the 32-bit Wine could not be set up, so the shipped exe cannot run" >&2
  exit 1
fi

# ---------------------------------------------------------------- clean exit

# Backstop for a run cut short: no wineserver of a prefix under the presets' build folders
# stays behind, and no child of this script.
cleanup() {
  local prefix
  while IFS= read -r prefix; do
    pcsc_end_prefix "${prefix%/dosdevices}"
  done < <(find build/host build/win32 build/win32-tests build/win64 build/e2e build/installer -maxdepth 6 -name drive_c -prune -o \
             -name dosdevices -type d -print 2>/dev/null)
  local children
  mapfile -t children < <(jobs -p)
  ((${#children[@]})) && kill "${children[@]}" 2>/dev/null
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------- results

results=()
failed=0
record() {  # record NAME PASS|FAIL [note]
  local line
  printf -v line '%-4s  %s%s' "$2" "$1" "${3:+  ($3)}"
  results+=("$line")
  [[ $2 == PASS ]] || failed=1
  echo "--- $line"
}

# ---------------------------------------------------------------- builds

build() {  # build PRESET
  local preset=$1 log=$logs/build-$1.log start=$SECONDS
  echo "=== build $preset"
  if cmake --preset "$preset" >"$log" 2>&1 && cmake --build --preset "$preset" -j 2 >>"$log" 2>&1; then
    record "build $preset" PASS "$((SECONDS - start)) s"
  else
    tail -n 40 "$log"
    record "build $preset" FAIL "$((SECONDS - start)) s, log $log"
  fi
}

build host
build win32
build win32-tests
build win64

# ---------------------------------------------------------------- tiers

# A tier's output is kept in its log as well; the cases and scenarios the 32-bit emulator took
# down and ran once more ("[ EMULATOR ] NAME: ..." lines, tests/win/run-cases.sh and
# tests/e2e/run.sh) are named in the summary, whether they then passed or not.
tier() {  # tier NAME COMMAND...
  local name=$1 start=$SECONDS rc log=$logs/tier-$1.log crashes
  shift
  echo "=== tier $name"
  if [[ $1 == */* && ! -e $1 ]]; then
    record "tier $name" FAIL "missing: $1"
    return
  fi
  [[ $1 == *.sh ]] && set -- bash "$@"
  timeout -k 10 "${TIER_TIMEOUT:-1200}" "$@" </dev/null 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  crashes=$(sed -n 's/.*\[ EMULATOR \] \([^ :]*\): .*/\1/p' "$log" | sort -u | paste -sd, - |
            sed 's/,/, /g')
  crashes=${crashes:+; emulator crash in $crashes}
  if ((rc == 0)); then
    record "tier $name" PASS "$((SECONDS - start)) s$crashes"
  elif ((rc == 124)); then
    record "tier $name" FAIL "timed out after ${TIER_TIMEOUT:-1200} s$crashes"
  else
    record "tier $name" FAIL "exit $rc, $((SECONDS - start)) s$crashes"
  fi
}

tier host ctest --preset host
tier windows tests/win/run.sh
tier e2e tests/e2e/run.sh
tier installer tests/installer/run.sh
tier static tests/static/run.sh
tier fuzz tests/fuzz/run.sh

# ---------------------------------------------------------------- summary

echo
echo "=== summary"
printf '%s\n' "${results[@]}"
if ((failed)); then
  echo "FAILED"
  exit 1
fi
echo "ALL PASSED"
