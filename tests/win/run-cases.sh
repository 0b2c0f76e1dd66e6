#!/usr/bin/env bash
# Runs one GoogleTest suite for ctest, so that a case which takes the process down costs only
# itself: when a run stops before GoogleTest's closing summary, the cases it had not reached run
# again in a new process, and so on until a run ends. A passing suite runs once, in one process
# (each start of Wine costs seconds, the 32-bit one most).
#
# Usage: run-cases.sh [emulator] <suite.exe>   (ctest passes the emulator, if any, first)
# Exit code: 0 when every run passed, otherwise that of the last run that did not.
set -uo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 [emulator] <suite.exe>" >&2
  exit 2
fi
output=$(mktemp)
trap 'rm -f "$output"' EXIT

reached=()   # every case a cut-short run started, the one that took it down among them
ended=()     # the cases that took a run down
status=0
while :; do
  filter=()
  if ((${#reached[@]})); then
    filter=("--gtest_filter=-$(IFS=:; echo "${reached[*]}")")
  fi
  "$@" "${filter[@]}" | tee "$output"
  rc=${PIPESTATUS[0]}
  ((rc)) && status=$rc
  # GoogleTest's closing line: "[==========] 9 tests from 3 test suites ran. (1552 ms total)".
  grep -qE '^\[==========\] .* ran\.' "$output" && break
  before=${#reached[@]}
  mapfile -t -O "$before" reached < <(sed -n 's/^\[ RUN      \] \([^ ]*\).*/\1/p' "$output" | tr -d '\r')
  if ((${#reached[@]} == before)); then
    echo "[ CUT SHORT ] the suite stopped before its first case (exit code $rc)"
    break
  fi
  ended+=("${reached[-1]}")
  echo "[ CUT SHORT ] the process ended in ${reached[-1]} (exit code $rc); the cases after it run in a new one"
  ((status)) || status=1
done
for name in "${ended[@]}"; do
  echo "[ CUT SHORT ] $name"
done
exit "$status"
