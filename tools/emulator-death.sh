# When a run may go once more: the emulator's own death, told apart from the program's.
#
# The emulator that runs the 32-bit programs now and then dies by itself in a run that passes
# on every other: it takes the guest down with a fault of its own making, reported on the
# standard error as "qemu: uncaught target signal 11 (Segmentation fault)", 7 (Bus error) or
# 4 (Illegal instruction). Any other signal (an abort, 6, is the program's own assert or its
# stack check) is the program's. So is every death after the program reported a failure or a
# crash of its own: GoogleTest's failure lines, the suites' "[  CRASHED ]" line, the e2e
# driver's FAIL lines, an assertion's message, Wine's report of an unhandled exception.
# Sourced by tests/win/run-cases.sh and tests/e2e/emulator.sh; tested with both.

pcsc_emulator_death='^qemu: uncaught target signal [0-9]+'
pcsc_emulator_own_death='^qemu: uncaught target signal (4|7|11) '
pcsc_program_failed='^ *FAIL |^\[  (FAILED|CRASHED) \]|^[^ ].*: (Failure|Skipped)$|[Aa]ssertion.*failed|^wine: Unhandled'

# pcsc_emulator_died_by_itself TEXT: true when the first death in TEXT is the emulator's own and
# nothing before it shows a failure of the program.
pcsc_emulator_died_by_itself() {
  local death before
  death=$(grep -nE -m1 "$pcsc_emulator_death" <<<"$1") || return 1
  grep -qE "$pcsc_emulator_own_death" <<<"${death#*:}" || return 1
  before=$(head -n "$((${death%%:*} - 1))" <<<"$1")
  ! grep -qE "$pcsc_program_failed" <<<"$before"
}
