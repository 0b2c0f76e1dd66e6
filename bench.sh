#!/usr/bin/env bash
# Benchmarks the 64-bit twin of the program under Wine and prints a table of figures (also
# written to build/bench.txt): start-up and peak working set against floors, the least programs
# that show the same window (the fair floor) or an empty one (the bare floor) and one-ingredient
# floors between them; the process lookup against a bare snapshot walk; what following the
# agent costs (one re-check over 200 more processes, and the walks of the process list and the
# CPU time per minute of the window left alone in front, behind another window and in a locked
# session, against the fair floor's); the status label's
# layout and paint; and the start-up of profiling builds cut into phases (raw runs in
# build/bench-phases.txt). The 64-bit twin, because the 32-bit side runs emulated here and its
# times mean nothing.
#
# Usage: ./bench.sh
#   BENCH_RUNS=15         start-up runs of each program, alternating
#   BENCH_PHASE_RUNS=7    runs of each profiling build
#   BENCH_PROCESSES=300   helper processes that lengthen the process list for the lookup
#   BENCH_RECHECK_PROCESSES=200  the same for the re-check
#   BENCH_IDLE_SECONDS=60 how long the window is left alone in each state for its walks and
#                         CPU time
#   BENCH_BEFORE=EXE      an older build of the 64-bit program, timed beside the current one
#
# Figures, not a verdict: it exits 0 whenever it could measure, whatever the ratios say, and 1
# when a program reported that it could not, or a step of the table gave no figure at all. It
# starts its own Xvfb and a throwaway Wine prefix under build/bench-win64, and ends both.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/tools/provision.sh
source "$root/tools/provision.sh"
# shellcheck source=SCRIPTDIR/tools/wine-env.sh
source "$root/tools/wine-env.sh"
build=$root/build/bench-win64
prefix=$build/prefix
table=$root/build/bench.txt
phases=$root/build/bench-phases.txt
runs=${BENCH_RUNS:-15}
phase_runs=${BENCH_PHASE_RUNS:-7}
processes=${BENCH_PROCESSES:-300}
recheck_processes=${BENCH_RECHECK_PROCESSES:-200}
idle_seconds=${BENCH_IDLE_SECONDS:-60}
before=${BENCH_BEFORE:-}
log=$build/bench.log

say() { printf 'bench: %s\n' "$*" >&2; }

if [[ -n $before && ! -f $before ]]; then
  say "BENCH_BEFORE: no file $before"
  exit 2
fi
pcsc_install "${pcsc_packages_build[@]}" "${pcsc_packages_wine[@]}"
# The prefix needs the 32-bit Wine too, as every prefix of the project does.
pcsc_setup_wow64

say "building into build/bench-win64"
mkdir -p "$build"
cmake --preset win64 -B "$build" -DPCSC_BUILD_TESTS=OFF -DPCSC_BUILD_BENCH=ON >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j2 --target PcSecurityCheck bench_floor bench_floor_fair bench_floor_comctl6 \
  bench_floor_shell32 bench_sleeper bench_startup bench_lookup bench_recheck bench_label bench_phases \
  bench_floor_phases bench_floor_fair_phases bench_run_each bench_shell32_load \
  >"$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log" >&2; exit 1; }

# Other work on the machine skews start-up times more than anything measured here: the bench
# and everything it starts (Xvfb, the wineserver, the programs) go ahead of it where allowed.
renice -n -10 -p $$ >/dev/null 2>&1 || true

cleanup() {
  pcsc_end_prefix "$prefix"
  pcsc_stop_xvfb
}
trap cleanup EXIT
pcsc_start_xvfb 1280x1024x24

say "making a throwaway Wine prefix"
pcsc_end_prefix "$prefix"
rm -rf "$prefix" "$prefix.lock"
pcsc_make_prefix "$prefix"
export WINEPREFIX=$prefix
pcsc_wine_env
wine64=$pcsc_wine64
win() { pcsc_windows_path "$1"; }
bench_exe() { win "$build/bench/$1.exe"; }

# The Linux pid of the prefix's wineserver, or 0: the server works in a folder named after the
# prefix's device and inode numbers.
wineserver_pid() {
  local folder pid
  folder=$(printf 'server-%x-%x' "$((16#$(stat -c %D "$1")))" "$(stat -c %i "$1")")
  for pid in $(pgrep wineserver); do
    [[ $(readlink "/proc/$pid/cwd") == */"$folder" ]] && { echo "$pid"; return; }
  done
  echo 0
}

results=$build/results.tsv
samples=$build/startup-samples.txt
recheck_log=$build/recheck.log
rm -f "$results" "$samples" "$phases"
: >"$log"

# The table's rows, and each step that writes them with how many it wrote: the closing check
# names what is missing by the steps' own names, never by a row's words.
rows() { if [[ -f $results ]]; then grep -cv -e '^#' -e '^error' "$results" || true; else echo 0; fi; }
steps=()
declare -A step_log=()
table_step() {  # table_step NAME LOG COMMAND...: one program of the table, its output in LOG
  local name=$1 into=$2 before
  shift 2
  before=$(rows)
  "$@" </dev/null >>"$into" 2>&1 || say "$name failed (see $into)"
  steps+=("$name=$(($(rows) - before))")
  step_log[$name]=$into
}

say "status label: layout and paint"
table_step "the label bench" "$log" timeout 300 "$wine64" "$(bench_exe bench_label)" "$(win "$results")" 500

subjects=("program=$(win "$build/PcSecurityCheck.exe")" "fair=$(bench_exe bench_floor_fair)"
  "bare=$(bench_exe bench_floor)" "comctl6=$(bench_exe bench_floor_comctl6)"
  "shell32=$(bench_exe bench_floor_shell32)")
[[ -z $before ]] || subjects+=("program-before=$(win "$(realpath "$before")")")
say "start-up and peak working set: $runs alternating runs of each of ${#subjects[@]}"
# Inside a Wine virtual desktop, so that the windows get frames and the screen can be read.
table_step "the start-up bench" "$log" timeout 1800 "$wine64" explorer /desktop=bench,1024x768 \
  "$(bench_exe bench_startup)" "$(win "$results")" "$runs" "$(win "$samples")" "${subjects[@]}"

# Where the start-up goes: the program's entry and two floors with a clock between their steps,
# one after another in one virtual desktop.
say "start-up phases (profiling builds), $phase_runs runs each"
timeout 900 "$wine64" explorer /desktop=bench,1024x768 "$(bench_exe bench_run_each)" \
  "$(win "$phases.part")" "$phase_runs" "$(bench_exe bench_phases)" \
  "$(bench_exe bench_floor_fair_phases)" "$(bench_exe bench_floor_phases)" \
  </dev/null >>"$log" 2>&1 || say "a profiling build failed (see $log)"
sed 's/^# //' "$phases.part" >"$phases" 2>/dev/null || true
rm -f "$phases.part"

say "loading shell32, which the first click on a link now pays: 9 fresh processes"
table_step "the shell32 bench" "$log" timeout 300 "$wine64" "$(bench_exe bench_shell32_load)" "$(win "$results")" 9

say "process lookup over $processes helper processes"
table_step "the lookup bench" "$log" timeout 600 "$wine64" "$(bench_exe bench_lookup)" "$(win "$results")" \
  "$(bench_exe bench_sleeper)" "$processes" 41

# Its own log: the programs it starts trace their process snapshots there, which it counts.
say "following the agent: a re-check over $recheck_processes helper processes, $idle_seconds s in each of three states"
: >"$recheck_log"
table_step "the re-check bench" "$recheck_log" timeout $((900 + 6 * idle_seconds)) \
  "$wine64" explorer /desktop=bench,1024x768 "$(bench_exe bench_recheck)" \
  "$(win "$results")" "$(bench_exe bench_sleeper)" "$recheck_processes" 41 "$idle_seconds" \
  "$(win "$build/PcSecurityCheck.exe")" "$(bench_exe bench_floor_fair)" "$(wineserver_pid "$prefix")" \
  "$(win "$recheck_log")"

{
  printf 'PcSecurityCheck benchmark, %s, %s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" \
    "$("$wine64" --version 2>/dev/null || echo wine)"
  printf '64-bit twin under Wine in a virtual desktop on Xvfb; medians. Fair floor: the least\n'
  printf 'program that shows this window (bench/FairFloor.cpp); bare floor: an empty window.\n\n'
  awk -F'\t' '
    BEGIN { printf "%-70s %-4s %10s %10s %7s %8s\n", "measure", "unit", "figure", "floor", "ratio", "target" }
    $1 != "error" && $1 !~ /^#/ { printf "%-70s %-4s %10s %10s %7s %8s\n", $1, $2, $3, $4, $5, $6 }
  ' "$results"
  echo
  grep '^# ' "$results" | sed 's/^# //' || true
  echo
  python3 "$root/bench/phase_table.py" "$phases" || true
  echo "(each run's phases: build/bench-phases.txt)"
} >"$table"
cat "$table"

if grep -q '^error' "$results" 2>/dev/null; then
  grep '^error' "$results" | cut -f2- | sed 's/^/bench: could not measure: /' >&2
  exit 1
fi
silent=0
for step in "${steps[@]}"; do
  if [[ ${step##*=} -eq 0 ]]; then
    say "no figure from ${step%=*} (see ${step_log[${step%=*}]})"
    silent=1
  fi
done
((silent == 0)) || exit 1
say "table written to build/bench.txt: $(rows) figures ($(printf '%s, ' "${steps[@]}" | sed 's/, $//; s/=/: /g'))"
