# shellcheck shell=bash
# The whole shared set-up at once, for scripts that both provision and run: what changes the
# machine (tools/provision.sh) and what each run sets up for itself (tools/wine-env.sh).
# Sourced, never run: `source "$root/tools/lib.sh"`.

# shellcheck source=SCRIPTDIR/provision.sh
source "$(dirname "${BASH_SOURCE[0]}")/provision.sh"
# shellcheck source=SCRIPTDIR/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
