#!/usr/bin/env bash
# Benchmarks the 64-bit twin of the program under Wine and prints a table of figures (also
# written to build/bench.txt): start-up and peak working set against an empty window of the same
# frame, the process lookup against a bare snapshot walk, and the status label's layout and paint.
# build/bench-phases.txt gets the start-up of profiling builds cut into phases, for looking into
# where the time goes.
#
# Usage: ./bench.sh
#   BENCH_RUNS=15        start-up runs of each program, alternating
#   BENCH_PROCESSES=300  helper processes that lengthen the process list for the lookup
#
# Figures, not a verdict: it exits 0 whenever it could measure, whatever the ratios say. It
# starts its own Xvfb and a throwaway Wine prefix under build/bench-win64, and ends both.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$root/build/bench-win64
prefix=$build/prefix
table=$root/build/bench.txt
runs=${BENCH_RUNS:-15}
processes=${BENCH_PROCESSES:-300}
log=$build/bench.log

say() { printf 'bench: %s\n' "$*" >&2; }

# What the build and Wine need, installed when missing (as root on Debian).
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64)
[[ -x /usr/lib/wine/wine64 ]] || need+=(wine wine64)
[[ -f /usr/share/wine/fonts/tahoma.ttf ]] || need+=(fonts-wine)
[[ -f /usr/share/fonts/truetype/nanum/NanumGothic.ttf ]] || need+=(fonts-nanum)
command -v Xvfb >/dev/null || need+=(xvfb)
if ((${#need[@]})); then
  say "installing ${need[*]}"
  apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

say "building into build/bench-win64"
cmake --preset win64 -B "$build" -DPCSC_BUILD_TESTS=OFF -DPCSC_BUILD_BENCH=ON >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j2 --target PcSecurityCheck bench_floor bench_sleeper bench_startup \
  bench_lookup bench_label bench_phases bench_floor_phases >"$build/build.log" 2>&1 || { tail -40 "$build/build.log" >&2; exit 1; }

# Other work on the machine skews start-up times more than anything measured here: the bench
# and everything it starts (Xvfb, the wineserver, the programs) go ahead of it where allowed.
renice -n -10 -p $$ >/dev/null 2>&1 || true

xvfb_pid=
cleanup() {
  if [[ -d $prefix ]]; then
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and tells it through a descriptor.
display_file=$build/xvfb.display
: >"$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >"$build/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$display_file")

say "making a throwaway Wine prefix"
rm -rf "$prefix"
"$root/tools/wine-prefix.sh" "$prefix"
export WINEPREFIX=$prefix
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=/usr/lib/wine/wine64

win() { printf 'Z:%s' "${1//\//\\}"; }
results=$build/results.tsv
samples=$build/startup-samples.txt
rm -f "$results" "$samples" "$root/build/bench-phases.txt"
: >"$log"

say "status label: layout and paint"
timeout 300 "$wine64" "$(win "$build/bench/bench_label.exe")" "$(win "$results")" 500 \
  </dev/null >>"$log" 2>&1 || say "the label bench failed (see $log)"

say "start-up and peak working set: $runs alternating runs each"
# Inside a Wine virtual desktop, so that the windows get frames and the screen can be read.
timeout 900 "$wine64" explorer /desktop=bench,1024x768 "$(win "$build/bench/bench_startup.exe")" \
  "$(win "$results")" "$runs" "$(win "$samples")" \
  "program=$(win "$build/PcSecurityCheck.exe")" "floor=$(win "$build/bench/bench_floor.exe")" \
  </dev/null >>"$log" 2>&1 || say "the start-up bench failed (see $log)"

# Where the start-up goes: the program's entry and the floor with a clock between their steps.
phases=$root/build/bench-phases.txt
say "start-up phases (profiling builds), 5 runs each"
for _ in 1 2 3 4 5; do
  for probe in bench_phases bench_floor_phases; do
    # A virtual desktop whose last window has just gone takes a while to shut down, and a
    # program started into it meanwhile waits for seconds: let it go first.
    sleep 2
    timeout 60 "$wine64" explorer /desktop=bench,1024x768 "$(win "$build/bench/$probe.exe")" \
      "$(win "$phases.part")" </dev/null >>"$log" 2>&1 || say "$probe failed (see $log)"
  done
done
sed 's/^# //' "$phases.part" >"$phases" 2>/dev/null || true
rm -f "$phases.part"

say "process lookup over $processes helper processes"
timeout 600 "$wine64" "$(win "$build/bench/bench_lookup.exe")" "$(win "$results")" \
  "$(win "$build/bench/bench_sleeper.exe")" "$processes" 41 \
  </dev/null >>"$log" 2>&1 || say "the lookup bench failed (see $log)"

{
  printf 'PcSecurityCheck benchmark, %s, %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
    "$("$wine64" --version 2>/dev/null || echo wine)"
  printf '64-bit twin under Wine in a virtual desktop on Xvfb; medians\n\n'
  awk -F'\t' '
    BEGIN { printf "%-68s %-4s %10s %10s %7s %8s\n", "measure", "unit", "program", "floor", "ratio", "target" }
    $1 != "error" && $1 !~ /^#/ { printf "%-68s %-4s %10s %10s %7s %8s\n", $1, $2, $3, $4, $5, $6 }
  ' "$results"
  echo
  grep '^# ' "$results" | sed 's/^# //' || true
  echo "start-up phases of the profiling builds, run by run: build/bench-phases.txt"
} >"$table"
cat "$table"

if grep -q '^error' "$results" 2>/dev/null; then
  grep '^error' "$results" | cut -f2- | sed 's/^/bench: could not measure: /' >&2
  exit 1
fi
for row in 'start-up to window painted' 'peak working set' 'ProcessExists over' 'label Paint'; do
  if ! grep -q "^$row" "$results"; then
    say "no figure for \"$row\" (see $log)"
    exit 1
  fi
done
say "table written to build/bench.txt"
