#!/usr/bin/env bash
# Runs one GoogleTest suite for ctest, so that a case which takes the process down costs only
# itself: when a run stops before GoogleTest's closing summary, the cases it had not reached run
# again in a new process, and so on until a run ends. A passing suite runs once, in one process
# (each start of Wine costs seconds, the 32-bit one most).
#
# The 32-bit suites run through an emulator, which now and then dies by itself with a signal
# ("qemu: uncaught target signal 11") in a case that passes on every other run. A case whose
# process the emulator took down that way (tools/emulator-death.sh says which deaths are its
# own), and which printed no failure or crash of its own before, runs once more in a new
# process; the summary names it as an emulator crash. A second death fails it. A case that
# failed an assertion or crashed is never run again, whatever ended its process after: its own
# lines are the report.
#
# Usage: run-cases.sh [emulator] <suite.exe>   (ctest passes the emulator, if any, first)
# Exit code: 0 when every case passed (one the emulator took down passing when run again),
# otherwise that of the last run that did not.
set -uo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 [emulator] <suite.exe>" >&2
  exit 2
fi
# shellcheck source=SCRIPTDIR/../../tools/emulator-death.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/emulator-death.sh"
output=$(mktemp)
all=$(mktemp)
trap 'rm -f "$output" "$all"' EXIT

done_cases=()   # cases a cut-short run finished or took down: not to run again
ended=()        # the cases that took a run down
crashed=()      # the cases the emulator itself took down, each run once more
status=0
while :; do
  filter=()
  if ((${#done_cases[@]})); then
    filter=("--gtest_filter=-$(IFS=:; echo "${done_cases[*]}")")
  fi
  # The standard error too: the emulator's own last words go there.
  "$@" "${filter[@]}" 2>&1 | tee "$output"
  rc=${PIPESTATUS[0]}
  tr -d '\r' <"$output" >>"$all"
  # GoogleTest's closing line: "[==========] 9 tests from 3 test suites ran. (1552 ms total)".
  if grep -qE '^\[==========\] .* ran\.' "$output"; then
    ((rc)) && status=$rc
    break
  fi
  mapfile -t started < <(sed -n 's/^\[ RUN      \] \([^ ]*\).*/\1/p' "$output" | tr -d '\r')
  if ((${#started[@]} == 0)); then
    echo "[ CUT SHORT ] the suite stopped before its first case (exit code $rc)"
    status=$((rc ? rc : 1))
    break
  fi
  last=${started[-1]}
  # A case before the last that failed keeps the suite failed, whatever the last one does.
  grep -qE '^\[  FAILED  \] ' "$output" && ((status == 0)) && status=1
  # What the last case printed, from its "[ RUN      ]" line on.
  own=$(tr -d '\r' <"$output" | awk -v run="[ RUN      ] $last" '$0 == run { on = 1 } on')
  if pcsc_emulator_died_by_itself "$own" && [[ " ${crashed[*]} " != *" $last "* ]]; then
    crashed+=("$last")
    done_cases+=("${started[@]:0:${#started[@]}-1}")
    echo "[ EMULATOR ] the emulator died in $last (exit code $rc); it runs again in a new process"
    continue
  fi
  done_cases+=("${started[@]}")
  ended+=("$last")
  echo "[ CUT SHORT ] the process ended in $last (exit code $rc); the cases after it run in a new one"
  status=$((rc ? rc : 1))
done
for name in "${crashed[@]}"; do
  if [[ " ${ended[*]} " == *" $name "* ]]; then
    echo "[ EMULATOR ] $name: an emulator crash, and again when run once more"
  elif grep -qxF "[       OK ] $name" <(sed 's/ ([0-9]* ms)$//' "$all"); then
    echo "[ EMULATOR ] $name: an emulator crash; run once more, it passed"
  else
    echo "[ EMULATOR ] $name: an emulator crash; run once more, it did not pass"
  fi
done
for name in "${ended[@]}"; do
  echo "[ CUT SHORT ] $name"
done
exit "$status"
