#!/usr/bin/env bash
# The end-to-end tier: the real program under Wine, on its own Xvfb, checked as a user would.
#
# Usage: tests/e2e/run.sh [build-dir]     (default build/win64: the win64 preset's tree)
#
# Needs no display and no input. Prints one line per scenario, leaves a PNG of each under
# build/e2e/shots/ and its driver log under build/e2e/logs/, and exits non-zero if any
# scenario failed. Everything it starts (Xvfb, the prefixes' wineservers) ends with it.
# E2E_ONLY=<regex> runs only the scenarios whose names match (e.g. E2E_ONLY='link|dpi').
# E2E_KEEP_PREFIXES=1 keeps the throwaway Wine prefixes (about 700 MB each) for a look.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/win64}
build=$(cd "$build" 2>/dev/null && pwd) || { echo "e2e: no build directory ${1:-build/win64}" >&2; exit 2; }
out=$root/build/e2e
e2e=$build/tests/e2e

wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINELOADER=$wine64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

product=$build/PcSecurityCheck.exe
for need in "$product" "$e2e/e2e_driver.exe" "$e2e/e2e_recorder.exe" "$e2e/e2e_idle.exe" \
            "$e2e/PcSecurityCheckMissing32.exe" "$e2e/PcSecurityCheckEditionFails.exe"; do
  [[ -f $need ]] || { echo "e2e: missing $need (build the win64 preset first)" >&2; exit 2; }
done
for tool in Xvfb "$wine64" "$wineserver"; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool not found (apt-get install wine64 xvfb)" >&2; exit 2; }
done
# The screenshots are BMPs from the driver; ImageMagick turns them into PNGs where it is.
convert=$(command -v convert-im6.q16 || command -v /usr/bin/convert || true)

prefixes=()
xvfb_pid=
cleanup() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX=$prefix timeout 20 "$wineserver" -k >/dev/null 2>&1
  done
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [[ ${E2E_KEEP_PREFIXES:-0} != 1 ]]; then
    for prefix in "${prefixes[@]}"; do
      rm -rf "$prefix" "$prefix.lock"
    done
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -rf "$out/shots" "$out/logs" "$out/agents" "$out"/prefix-* "$out"/opened-*
mkdir -p "$out/shots" "$out/logs" "$out/agents"

# A display number nobody uses, and an Xvfb on it that we started.
display=
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >"$out/logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
      display=:$n
      break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
done
[[ -n $display ]] || { echo "e2e: could not start Xvfb" >&2; exit 1; }
export DISPLAY=$display

winpath() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }
regpath() { local p; p=$(winpath "$1"); printf '%s' "${p//\\/\\\\}"; }

# A prefix made by the project's script, then this tier's own settings: every program in a
# 1024x768 virtual desktop (Wine draws the frames; no window manager runs), the screen
# density, and the recorder as the http handler.
# Wine fills in its font settings for the locale a prefix is made under, and a prefix made
# under one code page and used under another draws Tahoma's Hangul as boxes: each prefix is
# made under the locale its programs run in (PREFIX_LOCALE, Korean unless set).
make_prefix() {
  local prefix=$1 dpi=$2 opened=$3
  local locale=${PREFIX_LOCALE:-ko_KR.UTF-8}
  prefixes+=("$prefix")
  mkdir -p "$opened"
  if ! LC_ALL=$locale timeout 180 "$root/tools/wine-prefix.sh" "$prefix" \
      >"$out/logs/$(basename "$prefix").log" 2>&1 </dev/null; then
    echo "e2e: tools/wine-prefix.sh failed for $prefix" >&2
    return 1
  fi
  local reg=$out/logs/$(basename "$prefix").reg
  cat >"$reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")

[HKEY_LOCAL_MACHINE\\Software\\Classes\\http\\shell\\open\\command]
@="\\"$(regpath "$e2e/e2e_recorder.exe")\\" \\"$(regpath "$opened")\\" \\"%1\\""
EOF
  LC_ALL=$locale WINEPREFIX=$prefix timeout 60 "$wine64" regedit /S "$reg" </dev/null \
    >/dev/null 2>&1 || return 1
  # The desktop process started by the warm-up knows nothing of the virtual desktop yet:
  # end that server and warm the prefix again.
  WINEPREFIX=$prefix timeout 20 "$wineserver" -k >/dev/null 2>&1
  WINEPREFIX=$prefix timeout 20 "$wineserver" -w >/dev/null 2>&1
  LC_ALL=$locale timeout 180 "$root/tools/wine-prefix.sh" "$prefix" \
    >>"$out/logs/$(basename "$prefix").log" 2>&1 </dev/null
}

failures=0
passes=0
wanted() { [[ -z ${E2E_ONLY:-} || $1 =~ ${E2E_ONLY} ]]; }
report() {  # name, rc, log
  local name=$1 rc=$2 log=$3 shot
  for shot in "$out/shots/$name"*.bmp; do
    [[ -f $shot ]] || continue
    if [[ -n $convert ]] && "$convert" "$shot" "${shot%.bmp}.png" 2>/dev/null; then
      rm -f "$shot"
    fi
  done
  if [[ $rc -eq 0 ]]; then
    passes=$((passes + 1))
    printf 'PASS %s\n' "$name"
  else
    failures=$((failures + 1))
    local why
    why=$(grep -m3 'FAIL' "$log" | sed 's/^ *FAIL /  /')
    [[ $rc -eq 124 ]] && why="  timed out"
    [[ -n $why ]] || why="  driver exited $rc (log: $log)"
    printf 'FAIL %s\n%s\n' "$name" "$why"
  fi
}

# scenario NAME PREFIX OPENED [VAR=value ...] -- driver arguments
scenario() {
  local name=$1 prefix=$2 opened=$3
  shift 3
  local vars=()
  while [[ $1 != -- ]]; do vars+=("$1"); shift; done
  shift
  wanted "$name" || return 0
  local log=$out/logs/$name.log rc
  env WINEPREFIX="$prefix" LC_ALL=ko_KR.UTF-8 "${vars[@]}" \
    timeout 120 "$wine64" "$e2e/e2e_driver.exe" "$@" \
      --shots "$(winpath "$out/shots")" --name "$name" --opened "$(winpath "$opened")" \
      </dev/null >"$log" 2>&1
  rc=$?
  if [[ $rc -eq 124 ]]; then
    # A hung run leaves the program behind: end everything in that prefix.
    WINEPREFIX=$prefix timeout 20 "$wineserver" -k >/dev/null 2>&1
  fi
  report "$name" "$rc" "$log"
  return 0
}

# Files of a prefix with size and time, but for Wine's registry files (wineserver rewrites
# them whenever it likes) and the marker the prefix script leaves.
prefix_files() {
  (cd "$1" && find . \( -type f -o -type l \) ! -name '*.reg' ! -name '.update-timestamp' \
      ! -name '.pcsc-prefix-ready' -printf '%p %s %T@\n' | sort)
}

pfx96=$out/prefix-96
opened96=$out/opened-96
make_prefix "$pfx96" 96 "$opened96" || exit 1
product_w=$(winpath "$product")

scenario layout "$pfx96" "$opened96" -- layout --program "$product_w" --code-page 949 \
  --save-label "$(winpath "$out/logs/label-949.bmp")"
scenario link "$pfx96" "$opened96" -- link --program "$product_w"
scenario keys-ignored "$pfx96" "$opened96" -- keys-ignored --program "$product_w"
for how in esc enter space altf4 closebox button; do
  scenario "close-$how" "$pfx96" "$opened96" -- close --program "$product_w" --close-by "$how"
done
for agent in ccSvcHst.exe CCSVCHST.EXE; do
  mkdir -p "$out/agents/$agent"
  cp "$e2e/e2e_idle.exe" "$out/agents/$agent/$agent"
  scenario "agent-$agent" "$pfx96" "$opened96" -- agent --program "$product_w" \
    --agent "$(winpath "$out/agents/$agent/$agent")"
done
scenario maximised "$pfx96" "$opened96" -- maximised --program "$product_w"
scenario minimised "$pfx96" "$opened96" -- minimised --program "$product_w"
scenario variant-32bit "$pfx96" "$opened96" -- link --bits 32 \
  --program "$(winpath "$e2e/PcSecurityCheckMissing32.exe")"
scenario variant-edition-fails "$pfx96" "$opened96" -- error-box \
  --program "$(winpath "$e2e/PcSecurityCheckEditionFails.exe")"

# Writing nothing: a whole run, link clicks included, leaves the prefix's files as they were.
if wanted writes-nothing; then
before=$(prefix_files "$pfx96")
scenario writes-nothing-run "$pfx96" "$opened96" -- link --program "$product_w"
sleep 1
after=$(prefix_files "$pfx96")
changes=$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))
printf '%s\n' "$changes" >"$out/logs/writes-nothing.log"
# The comparison itself must see a write: one file written into the prefix shows up.
probe=$pfx96/drive_c/users/pcsc-writes-nothing-probe.txt
echo probe >"$probe"
seen=$(diff <(printf '%s\n' "$after") <(prefix_files "$pfx96") | grep -c 'pcsc-writes-nothing-probe')
rm -f "$probe"
if [[ $seen -ne 1 ]]; then
  printf '  FAIL the file comparison missed a file written into the prefix\n' \
    >>"$out/logs/writes-nothing.log"
  report writes-nothing 1 "$out/logs/writes-nothing.log"
elif [[ -z $changes ]]; then
  report writes-nothing 0 "$out/logs/writes-nothing.log"
else
  printf '  FAIL new or changed files in the prefix:\n%s\n' "$(grep '^>' <<<"$changes" | head -5)" \
    >>"$out/logs/writes-nothing.log"
  report writes-nothing 1 "$out/logs/writes-nothing.log"
  grep '^>' <<<"$changes" | head -5 | sed 's/^/    /'
fi
fi
WINEPREFIX=$pfx96 timeout 20 "$wineserver" -k >/dev/null 2>&1

# The system code page 1252: the captions and the label read as under 949.
if wanted codepage-1252; then
  pfx1252=$out/prefix-96-1252
  if PREFIX_LOCALE=C make_prefix "$pfx1252" 96 "$opened96"; then
    scenario codepage-1252 "$pfx1252" "$opened96" LC_ALL=C LANG=C -- layout \
      --program "$product_w" --code-page 1252 --compare-label "$(winpath "$out/logs/label-949.bmp")"
  else
    report codepage-1252 1 "$out/logs/prefix-96-1252.log"
  fi
  WINEPREFIX=$pfx1252 timeout 20 "$wineserver" -k >/dev/null 2>&1
fi

for dpi in 120 144; do
  wanted "dpi-$dpi" || continue
  prefix=$out/prefix-$dpi
  if make_prefix "$prefix" "$dpi" "$out/opened-$dpi"; then
    scenario "dpi-$dpi" "$prefix" "$out/opened-$dpi" -- layout --program "$product_w" --dpi "$dpi"
  else
    report "dpi-$dpi" 1 "$out/logs/prefix-$dpi.log"
  fi
  WINEPREFIX=$prefix timeout 20 "$wineserver" -k >/dev/null 2>&1
done

echo "e2e: screenshots in build/e2e/shots/, driver logs in build/e2e/logs/"
echo "e2e: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
