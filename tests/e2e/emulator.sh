# What the e2e tier makes of a scenario's log when the 32-bit program died under the emulator.
#
# The 32-bit program runs through an emulator, which now and then dies by itself
# ("qemu: uncaught target signal 11") in a scenario that passes on every other run.
# emulator_crash LOG is true when the log shows the emulator's own death
# (tools/emulator-death.sh) and no check had failed, and the program had not failed, before it:
# what failed after it is its consequence, and the scenario may run once more. A check that
# failed first is the scenario's own failure, whatever came after.
# shellcheck source=SCRIPTDIR/../../tools/emulator-death.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/emulator-death.sh"
emulator_crash() {  # LOG
  pcsc_emulator_died_by_itself "$(tr -d '\r' <"$1")"
}
