#!/usr/bin/env bash
# Builds the three presets and runs every test tier; what CI runs, and what a newcomer runs first.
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
export DEBIAN_FRONTEND=noninteractive
logs=build/test-logs
mkdir -p "$logs"

# ---------------------------------------------------------------- packages

# need PACKAGE PROBE: install PACKAGE when PROBE (a command, or an absolute path or glob) is absent.
missing=()
need() {
  if [[ $2 == /* ]]; then
    compgen -G "$2" >/dev/null || missing+=("$1")
  else
    command -v "$2" >/dev/null 2>&1 || missing+=("$1")
  fi
}
need cmake cmake
need ninja-build ninja
need g++ g++
need python3 python3
need libgtest-dev /usr/include/gtest/gtest.h
need googletest /usr/src/googletest/CMakeLists.txt
need libbenchmark-dev /usr/include/benchmark/benchmark.h
need g++-mingw-w64-i686 i686-w64-mingw32-g++-posix
need g++-mingw-w64-x86-64 x86_64-w64-mingw32-g++-posix
need wine /usr/bin/wine-stable
need wine64 /usr/lib/wine/wineserver64
need fonts-wine /usr/share/wine/fonts/tahoma.ttf
need fonts-nanum /usr/share/fonts/truetype/nanum/NanumGothic.ttf
need xvfb Xvfb
need xdotool xdotool
need imagemagick /usr/bin/convert
need clang clang
need libclang-rt-14-dev '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
need clang-tidy clang-tidy
need osslsigncode osslsigncode
need openssl openssl
need git git

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if ((EUID != 0)); then
    echo "test.sh: run as root, or install these packages first: ${missing[*]}" >&2
    exit 1
  fi
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
      </dev/null >"$logs/apt.log" 2>&1; then
    tail -n 30 "$logs/apt.log" >&2
    echo "test.sh: installing the packages failed (full log: $logs/apt.log)" >&2
    exit 1
  fi
fi

# ---------------------------------------------------------------- clean exit

# Backstop for a run cut short: no wineserver of a prefix under the presets' build folders
# stays behind, and no child of this script.
cleanup() {
  local prefix
  while IFS= read -r prefix; do
    WINEPREFIX=$(cd "${prefix%/dosdevices}" && pwd) /usr/lib/wine/wineserver -k \
      </dev/null >/dev/null 2>&1 || true
  done < <(find build/host build/win32 build/win64 -maxdepth 6 -name drive_c -prune -o \
             -name dosdevices -type d -print 2>/dev/null)
  local children
  children=$(jobs -p)
  [[ -n $children ]] && kill $children 2>/dev/null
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
build win64

# ---------------------------------------------------------------- tiers

tier() {  # tier NAME COMMAND...
  local name=$1 start=$SECONDS rc
  shift
  echo "=== tier $name"
  if [[ $1 == */* && ! -e $1 ]]; then
    record "tier $name" FAIL "missing: $1"
    return
  fi
  [[ $1 == *.sh ]] && set -- bash "$@"
  timeout -k 10 "${TIER_TIMEOUT:-1200}" "$@" </dev/null
  rc=$?
  if ((rc == 0)); then
    record "tier $name" PASS "$((SECONDS - start)) s"
  elif ((rc == 124)); then
    record "tier $name" FAIL "timed out after ${TIER_TIMEOUT:-1200} s"
  else
    record "tier $name" FAIL "exit $rc, $((SECONDS - start)) s"
  fi
}

tier host ctest --preset host
tier windows tests/win/run.sh
tier e2e tests/e2e/run.sh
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
