# What the e2e tier makes of a scenario's log when the 32-bit program died under the emulator.
#
# The 32-bit program runs through an emulator, which now and then dies by itself with a signal
# ("qemu: uncaught target signal 11") in a scenario that passes on every other run.
# emulator_crash LOG is true when the log shows that death and no check had failed before it:
# what failed after it is its consequence, and the scenario may run once more. A check that
# failed first is the scenario's own failure, whatever came after.
emulator_crash() {  # LOG
  local line
  line=$(grep -n -m1 '^qemu: uncaught target signal' "$1" | cut -d: -f1)
  [[ -n $line ]] && ! head -n "$((line - 1))" "$1" | grep -q '^ *FAIL '
}
