#!/usr/bin/env bash
# Makes a throwaway Wine prefix in which the Windows builds run with nobody at the screen (what
# it holds: pcsc_make_prefix in tools/wine-env.sh). For CMake tests and others that need a command.
#
# Usage: tools/wine-prefix.sh <prefix-dir>
set -euo pipefail
if [[ $# -ne 1 || -z $1 ]]; then
  echo "usage: $0 <prefix-dir>" >&2
  exit 2
fi
# shellcheck source=SCRIPTDIR/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
pcsc_make_prefix "$1"
