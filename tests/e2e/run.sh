#!/usr/bin/env bash
# The end-to-end tier: the shipped program under Wine, on its own Xvfb, checked as a user would.
#
# Usage: tests/e2e/run.sh
#
# What it runs, each overridable through the environment (the defaults are the presets' files):
#   E2E_PRODUCT   build/win32/PcSecurityCheck.exe   the shipped 32-bit exe, in nearly every scenario
#   E2E_VARIANTS  build/win32-tests/tests/e2e       its 32-bit builds with other probe answers
#   E2E_TWIN      build/win64/PcSecurityCheck.exe   the 64-bit twin, in one short scenario
#   E2E_HARNESS   build/win64/tests/e2e             the driver and its helpers (64-bit: the 32-bit
#                                                   side is emulated and slow)
# Needs no display and no input. Prints one line per scenario with the exe it ran, leaves a PNG
# of each under build/e2e/shots/ and its driver log under build/e2e/logs/, and exits non-zero if
# any scenario failed. Everything it starts (Xvfb, the prefixes' wineservers) ends with it.
# E2E_ONLY=<regex> runs only the scenarios whose names match (e.g. E2E_ONLY='link|dpi').
# E2E_KEEP_PREFIXES=1 keeps the throwaway Wine prefixes (over a gigabyte each) for a look;
# without it each goes as soon as its rows are done, so that one at a time takes the disk.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=SCRIPTDIR/../../tools/wine-env.sh
source "$root/tools/wine-env.sh"
# shellcheck source=SCRIPTDIR/prefix.sh
source "$root/tests/e2e/prefix.sh"
# shellcheck source=SCRIPTDIR/emulator.sh
source "$root/tests/e2e/emulator.sh"
pcsc_wine_env
out=$root/build/e2e
started=$SECONDS

# The exes by the name the table below gives them, and what kind of process each must become.
harness=${E2E_HARNESS:-$root/build/win64/tests/e2e}
variants=${E2E_VARIANTS:-$root/build/win32-tests/tests/e2e}
declare -A exe=(
  [product]=${E2E_PRODUCT:-$root/build/win32/PcSecurityCheck.exe}
  [missing32]=$variants/PcSecurityCheckMissing32.exe
  [editionfails]=$variants/PcSecurityCheckEditionFails.exe
  [classtaken]=$variants/PcSecurityCheckClassTaken.exe
  [twin]=${E2E_TWIN:-$root/build/win64/PcSecurityCheck.exe}
)
declare -A bits=([product]=32 [missing32]=32 [editionfails]=32 [classtaken]=32 [twin]=64)
absent=0
for key in product missing32 editionfails classtaken twin; do
  exe[$key]=$(realpath -m "${exe[$key]}")
  [[ -f ${exe[$key]} ]] || { echo "e2e: missing $key exe ${exe[$key]}" >&2; absent=1; }
done
for helper in e2e_driver e2e_recorder e2e_idle; do
  [[ -f $harness/$helper.exe ]] || { echo "e2e: missing $harness/$helper.exe" >&2; absent=1; }
done
if ((absent)); then
  echo "e2e: build the presets first: cmake --build --preset win32, win32-tests and win64" >&2
  exit 2
fi
for tool in Xvfb "$pcsc_wine64" "$pcsc_wineserver"; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool not found (apt-get install wine64 xvfb)" >&2; exit 2; }
done
echo "e2e: the shipped exe ${exe[product]}, its variants in $variants, the twin ${exe[twin]}"
# The screenshots are BMPs from the driver; ImageMagick turns them into PNGs where it is.
convert=$(command -v convert-im6.q16 || command -v /usr/bin/convert || true)

# The scenarios, in the order they run. Rows with the same density and locale share one Wine
# prefix, made when the first of them runs. locale: ko runs under ko_KR.UTF-8 (code page 949),
# C under C (1252). "@out/" in an argument is build/e2e/ as a Windows path, "@log" the row's
# driver log (where Wine's traces of the programs the driver starts land).
scenarios=$(cat <<'TABLE'
# name                  dpi locale exe           driver arguments
layout                   96 ko     product       layout --code-page 949 --save-label @out/logs/label-949.bmp
link                     96 ko     product       link
keys-ignored             96 ko     product       keys-ignored
close-esc                96 ko     product       close --close-by esc
close-enter              96 ko     product       close --close-by enter
close-space              96 ko     product       close --close-by space
close-altf4              96 ko     product       close --close-by altf4
close-closebox           96 ko     product       close --close-by closebox
close-button             96 ko     product       close --close-by button
close-esc-link           96 ko     product       close --close-by esc-from-link
close-altf4-link         96 ko     product       close --close-by altf4-from-link
agent-ccSvcHst.exe       96 ko     product       agent --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe
agent-CCSVCHST.EXE       96 ko     product       agent --agent @out/agents/CCSVCHST.EXE/CCSVCHST.EXE
maximised                96 ko     product       maximised
minimised                96 ko     product       minimised
minimised-agent-later    96 ko     product       minimised --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe
variant-32bit            96 ko     missing32     link --bits 32
variant-edition-fails    96 ko     editionfails  error-box
variant-startup-error    96 ko     classtaken    startup-error
twin-smoke               96 ko     twin          smoke
copy                     96 ko     product       copy
copy-running             96 ko     product       copy --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe
screen-reader            96 ko     product       screen-reader
keyboard                 96 ko     product       keyboard
keyboard-running         96 ko     product       keyboard --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe
follow                   96 ko     product       follow --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe
follow-behind            96 ko     product       follow-behind --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe --trace @log
follow-locked            96 ko     product       follow-locked --agent @out/agents/ccSvcHst.exe/ccSvcHst.exe --trace @log
writes-nothing           96 ko     product       link
codepage-1252            96 C      product       layout --code-page 1252 --compare-label @out/logs/label-949.bmp
dpi-120                 120 ko     product       layout --dpi 120
dpi-144                 144 ko     product       layout --dpi 144
TABLE
)

prefixes=()
# Ends a prefix's programs and, unless it is kept, removes it.
drop_prefix() {
  pcsc_end_prefix "$1"
  [[ ${E2E_KEEP_PREFIXES:-0} == 1 ]] || rm -rf "$1" "$1.lock"
}
cleanup() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    drop_prefix "$prefix"
  done
  pcsc_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -rf "$out/shots" "$out/logs" "$out/agents" "$out"/prefix-* "$out"/opened-*
mkdir -p "$out/shots" "$out/logs"
# The stand-in agent under the names the program must find.
for agent in ccSvcHst.exe CCSVCHST.EXE; do
  mkdir -p "$out/agents/$agent"
  cp "$harness/e2e_idle.exe" "$out/agents/$agent/$agent"
done
pcsc_start_xvfb 1024x768x24 || exit 1

locale_of() { case $1 in ko) echo ko_KR.UTF-8 ;; *) echo "$1" ;; esac; }
# A prefix as tests/e2e/prefix.sh makes them, with this tier's http handler.
make_prefix() {  # DIR DPI LOCALE OPENED
  prefixes+=("$1")
  e2e_make_prefix "$1" "$2" "$3" "$4" "$harness/e2e_recorder.exe" "$out/logs/$(basename "$1").reg"
}

failures=0
passes=0
wanted() { [[ -z ${E2E_ONLY:-} || $1 =~ ${E2E_ONLY} ]]; }
report() {  # NAME RC LOG EXE
  local name=$1 rc=$2 log=$3 ran=$4 shot why
  for shot in "$out/shots/$name"*.bmp; do
    [[ -f $shot ]] || continue
    if [[ -n $convert ]] && "$convert" "$shot" "${shot%.bmp}.png" 2>/dev/null; then
      rm -f "$shot"
    fi
  done
  if [[ $rc -eq 0 ]]; then
    passes=$((passes + 1))
    printf 'PASS %-22s %s\n' "$name" "$ran"
  else
    failures=$((failures + 1))
    why=$(grep -m3 'FAIL' "$log" | sed 's/^ *FAIL /  /')
    [[ $rc -eq 124 ]] && why="  timed out"
    [[ -n $why ]] || why="  driver exited $rc (log: $log)"
    printf 'FAIL %-22s %s\n%s\n' "$name" "$ran" "$why"
  fi
  # What the link opened, as the handler recorded it.
  grep -o 'note opened .*' "$log" 2>/dev/null | sort -u | sed 's/^note /       /'
}

crashes=()  # "NAME: what came of running it once more"

# Runs the driver on one row: NAME PREFIX LOCALE OPENED EXE-KEY DRIVER-ARGUMENTS...
# A run the emulator took down runs once more; a second death, or any failure of a check before
# the death, fails the row.
drive() {
  local name=$1 prefix=$2 locale=$3 opened=$4 key=$5 arg args=() rc attempt
  shift 5
  local log=$out/logs/$name.log
  for arg in "$@"; do
    [[ $arg == @out/* ]] && arg=$(pcsc_windows_path "$out/${arg#@out/}")
    [[ $arg == @log ]] && arg=$(pcsc_windows_path "$log")
    args+=("$arg")
  done
  for attempt in 1 2; do
    printf 'exe: %s\n' "${exe[$key]}" >"$log"
    env WINEPREFIX="$prefix" LC_ALL="$locale" LANG="$locale" \
      timeout 180 "$pcsc_wine64" "$harness/e2e_driver.exe" "${args[@]}" \
        --program "$(pcsc_windows_path "${exe[$key]}")" --process-bits "${bits[$key]}" \
        --shots "$(pcsc_windows_path "$out/shots")" --name "$name" \
        --opened "$(pcsc_windows_path "$opened")" </dev/null >>"$log" 2>&1
    rc=$?
    # A hung run leaves the program behind: end everything in that prefix.
    [[ $rc -eq 124 ]] && pcsc_end_prefix "$prefix"
    if ((rc == 0 || attempt == 2)) || ! emulator_crash "$log"; then
      break
    fi
    mv "$log" "$out/logs/$name.emulator-crash.log"
    echo "[ EMULATOR ] the emulator died in $name; it runs once more (first log: logs/$name.emulator-crash.log)"
    pcsc_end_prefix "$prefix"
  done
  if ((attempt == 2)); then
    if ((rc == 0)); then
      crashes+=("$name: an emulator crash; run once more, it passed")
    else
      crashes+=("$name: an emulator crash; run once more, it did not pass")
    fi
  fi
  report "$name" "$rc" "$log" "${exe[$key]}"
}

# Files of a prefix with size and time, but for Wine's registry files (wineserver rewrites
# them whenever it likes) and the marker the prefix script leaves.
prefix_files() {
  (cd "$1" && find . \( -type f -o -type l \) ! -name '*.reg' ! -name '.update-timestamp' \
      ! -name '.pcsc-prefix-ready' -printf '%p %s %T@\n' | sort)
}

# Writing nothing: a whole run, link clicks included, leaves the prefix's files as they were;
# and the comparison itself must see a file written into the prefix.
writes_nothing() {  # like drive
  local prefix=$2 before after changes seen probe log=$out/logs/writes-nothing.log
  before=$(prefix_files "$prefix")
  drive "$1-run" "${@:2}"
  sleep 1
  after=$(prefix_files "$prefix")
  changes=$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))
  printf 'exe: %s\n%s\n' "${exe[$5]}" "$changes" >"$log"
  probe=$prefix/drive_c/users/pcsc-writes-nothing-probe.txt
  echo probe >"$probe"
  seen=$(diff <(printf '%s\n' "$after") <(prefix_files "$prefix") | grep -c 'pcsc-writes-nothing-probe')
  rm -f "$probe"
  if [[ $seen -ne 1 ]]; then
    printf '  FAIL the file comparison missed a file written into the prefix\n' >>"$log"
  elif [[ -n $changes ]]; then
    printf '  FAIL new or changed files in the prefix:\n%s\n' "$(grep '^>' <<<"$changes" | head -5)" >>"$log"
  fi
  report "$1" "$(grep -c FAIL "$log")" "$log" "${exe[$5]}"
}

current=
while read -r name dpi lang key args; do
  [[ -z $name || $name == '#'* ]] && continue
  wanted "$name" || continue
  locale=$(locale_of "$lang")
  prefix=$out/prefix-$dpi-$lang
  opened=$out/opened-$dpi-$lang
  if [[ $prefix != "$current" ]]; then
    [[ -n $current ]] && drop_prefix "$current"
    current=$prefix
    prefix_started=$SECONDS
    prefix_log=$out/logs/prefix-$dpi-$lang.log
    if make_prefix "$prefix" "$dpi" "$locale" "$opened" >"$prefix_log" 2>&1; then
      prefix_ok=1
      echo "e2e: prefix for $dpi dpi under $locale made in $((SECONDS - prefix_started)) s"
    else
      prefix_ok=0
      printf '  FAIL the Wine prefix %s could not be made\n' "$prefix" >>"$prefix_log"
    fi
  fi
  if ((!prefix_ok)); then
    report "$name" 1 "$prefix_log" "${exe[$key]}"
    continue
  fi
  # shellcheck disable=SC2086  # the driver arguments are words
  if [[ $name == writes-nothing ]]; then
    writes_nothing "$name" "$prefix" "$locale" "$opened" "$key" $args
  else
    drive "$name" "$prefix" "$locale" "$opened" "$key" $args
  fi
done <<<"$scenarios"

echo "e2e: screenshots in build/e2e/shots/, driver logs in build/e2e/logs/"
for crash in "${crashes[@]}"; do
  echo "[ EMULATOR ] $crash"
done
echo "e2e: $passes passed, $failures failed in $((SECONDS - started)) s"
[[ $failures -eq 0 ]]
