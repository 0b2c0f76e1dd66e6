#!/usr/bin/env bash
# Makes a throwaway Wine prefix in which the Windows builds run with nobody at the screen.
#
# Usage: tools/wine-prefix.sh <prefix-dir>
#
# What the caller can rely on (other scripts build on it; keep it stable):
# - <prefix-dir> is created if missing and booted with `wineboot -i` (mscoree and mshtml
#   disabled, so it never asks to install Mono or Gecko, and winemenubuilder disabled, so it
#   writes nothing into $HOME); it needs no display.
# - Wine's own Tahoma (regular and bold), MS Sans Serif and Marlett are in its Fonts folder:
#   Debian's Wine does not load them from /usr/share/wine/fonts by itself.
# - Tahoma, Tahoma Bold (the caption font) and MS Sans Serif are font-linked to NanumGothic,
#   so Hangul draws as text, not boxes.
# - A crash shows no dialog (WineDbg ShowCrashDialog=0).
# - On return the prefix's wineserver is running with its services booted and every background
#   process detached from the caller's stdin, stdout and stderr, so a test runner reading this
#   process's pipes never waits for them. The server stays until
#   `WINEPREFIX=<prefix-dir> /usr/lib/wine/wineserver -k`, or, when PCSC_WINESERVER_LINGER is
#   set to a number of seconds, until that long after its last program ended.
# - Running it again on a prepared prefix only warms it again. It prints nothing unless it
#   fails, and exits non-zero then.
# - Callers add their own registry settings after it, e.g. with
#   `WINEPREFIX=<prefix-dir> WINELOADER=/usr/lib/wine/wine64 /usr/lib/wine/wine64 regedit /S x.reg`.
set -euo pipefail

if [[ $# -ne 1 || -z $1 ]]; then
  echo "usage: $0 <prefix-dir>" >&2
  exit 2
fi

mkdir -p "$1"
WINEPREFIX=$(cd "$1" && pwd)
export WINEPREFIX
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
linger=-p${PCSC_WINESERVER_LINGER:-}

# Everything Wine starts in the background inherits the descriptors of the call that started
# it, so every Wine call here gets none of ours, the lock below included: a wineserver holding
# it would make the next caller wait for good.
detached() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# Two callers preparing the same prefix at once would boot it twice.
exec 9>"$WINEPREFIX.lock"
flock 9

ready="$WINEPREFIX/.pcsc-prefix-ready"
if [[ ! -f $ready ]]; then
  # A first boot can fail on a loaded machine (seen once in a full end-to-end run): end that
  # server and boot once more before giving up, keeping Wine's words for the report.
  booted=0
  for attempt in 1 2; do
    detached "$wineserver" "$linger" || true
    if "$wine64" wineboot -i </dev/null >"$WINEPREFIX.boot.log" 2>&1 9>&-; then
      booted=1
      break
    fi
    detached "$wineserver" -k || true
    detached "$wineserver" -w || true
  done
  if ((!booted)); then
    echo "$0: wineboot -i failed twice in $WINEPREFIX; its last words:" >&2
    tail -n 20 "$WINEPREFIX.boot.log" >&2
    exit 1
  fi
  rm -f "$WINEPREFIX.boot.log"

  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  for font in tahoma.ttf tahomabd.ttf ms_sans_serif.ttf marlett.ttf; do
    cp -f "/usr/share/wine/fonts/$font" "$fonts/"
  done

  # A font link is a REG_MULTI_SZ; a REGEDIT4 file spells it as hex(7) of the ANSI bytes, each
  # string ending in a zero and the list in one more. (Wine 8's regedit misreads the UTF-16
  # bytes of a version 5 file as ANSI and doubles every character.)
  multi_sz() {
    printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' |
      sed -e 's/^ //' -e 's/ $//' -e 's/ /,/g' -e 's/$/,00,00/'
  }
  nanum=$(multi_sz "NanumGothic.ttf,NanumGothic")
  reg="$WINEPREFIX/pcsc-prefix.reg"
  cat >"$reg" <<EOF
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$nanum
"MS Sans Serif"=hex(7):$nanum
"Tahoma Bold"=hex(7):$nanum

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
  if ! detached "$wine64" regedit /S "$reg"; then
    echo "$0: regedit failed in $WINEPREFIX" >&2
    exit 1
  fi
  rm -f "$reg"
  touch "$ready"
fi

# Warm: a server that outlives this script (this call fails harmlessly when one already runs),
# and the services booted now rather than during the caller's first program.
detached "$wineserver" "$linger" || true
detached "$wine64" wineboot
