#!/usr/bin/env bash
# Checks which driver logs the e2e tier takes for an emulator crash, to run once more: the
# emulator's death with nothing failed before it, and nothing else. Run by the host tier.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/emulator.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
expect() {  # NAME WANTED(crash|no) LOG-TEXT
  printf '%s\n' "$3" >"$work/log"
  local got=no
  emulator_crash "$work/log" && got=crash
  if [[ $got != "$2" ]]; then
    echo "FAIL $1: $got, not $2"
    failures=$((failures + 1))
  fi
}
death="qemu: uncaught target signal 11 (Segmentation fault) - core dumped"
expect "the emulator died, the checks after it failed" crash "$(printf '  ok   the form is in front\n%s\n  FAIL after Tab: a focus event is raised' "$death")"
expect "a check failed before the emulator died" no "$(printf '  FAIL at start the exit button has the focus\n%s\n  FAIL after Tab' "$death")"
expect "a check failed and the emulator lived" no "$(printf '  ok   one\n  FAIL two')"
expect "the driver timed out with no death" no "$(printf '  ok   one')"
expect "the emulator died with every check passed" crash "$(printf '  ok   one\n%s' "$death")"
expect "a bus error of the emulator" crash "$(printf '  ok   one\n%s' "qemu: uncaught target signal 7 (Bus error) - core dumped")"
expect "an illegal instruction of the emulator" crash "$(printf '  ok   one\n%s' "qemu: uncaught target signal 4 (Illegal instruction) - core dumped")"
expect "the program aborted" no "$(printf '  ok   one\n%s' "qemu: uncaught target signal 6 (Aborted) - core dumped")"
expect "an assertion of the program, then its abort" no "$(printf '  ok   one\nAssertion failed: part != nullptr, file Form.cpp, line 88\n%s' "qemu: uncaught target signal 6 (Aborted) - core dumped")"
expect "the program's own unhandled exception, then a death" no "$(printf '  ok   one\nwine: Unhandled page fault on read access to 00000000 at address 00401234 (thread 0024)\n%s' "$death")"
expect "an abort first, a segmentation fault after" no "$(printf '  ok   one\n%s\n%s' "qemu: uncaught target signal 6 (Aborted) - core dumped" "$death")"
expect "a log written with CRLF line ends" crash "$(printf '  ok   one\r\n%s\r' "$death")"
if ((failures)); then
  exit 1
fi
echo "emulator-test: every log judged as meant"
