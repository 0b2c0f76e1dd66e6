#!/usr/bin/env bash
# The installer tier: PcSecurityCheck.msi as IT deploys it, in a fresh Wine prefix. Its tables;
# a silent install that puts the shipped exe and its shortcut in place and shows the window; a
# package of the next version that replaces it; the older package refused over the newer; the
# uninstall, after which the prefix's files and registry are as before. Then the same checks on
# packages broken on purpose, which they must find at fault.
#
# Usage: tests/installer/run.sh
#
#   INSTALLER_MSI  build/win32/PcSecurityCheck.msi  the package the build made
#   INSTALLER_EXE  build/win32/PcSecurityCheck.exe  the exe it must hold
#   E2E_HARNESS    build/win64/tests/e2e            the e2e driver, which checks the window
# Needs no display and no input. Prints one line per check and exits non-zero if any failed;
# its logs are under build/installer/. Everything it starts ends with it, and the prefix goes
# (INSTALLER_KEEP_PREFIX=1 keeps it for a look).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
here=$root/tests/installer
# shellcheck source=SCRIPTDIR/../../tools/wine-env.sh
source "$root/tools/wine-env.sh"
# shellcheck source=SCRIPTDIR/../e2e/prefix.sh
source "$root/tests/e2e/prefix.sh"
pcsc_wine_env
export PYTHONDONTWRITEBYTECODE=1
# pefile is Debian's python3-pefile, which only Debian's own python3 sees.
python=/usr/bin/python3
started=$SECONDS

msi=$(realpath -m "${INSTALLER_MSI:-$root/build/win32/PcSecurityCheck.msi}")
exe=$(realpath -m "${INSTALLER_EXE:-$root/build/win32/PcSecurityCheck.exe}")
harness=$(realpath -m "${E2E_HARNESS:-$root/build/win64/tests/e2e}")
for file in "$msi" "$exe" "$harness/e2e_driver.exe" "$harness/e2e_recorder.exe"; do
  [[ -f $file ]] || { echo "installer: missing $file (build the win32 and win64 presets first)" >&2; exit 2; }
done
for tool in msiinfo msibuild msiextract Xvfb "$pcsc_wine64"; do
  command -v "$tool" >/dev/null || { echo "installer: $tool not found (apt-get install msitools wine64 xvfb)" >&2; exit 2; }
done

out=$root/build/installer
prefix=$out/prefix
locale=ko_KR.UTF-8
cleanup() {
  pcsc_end_prefix "$prefix"
  [[ ${INSTALLER_KEEP_PREFIX:-0} == 1 ]] || rm -rf "$prefix" "$prefix.lock"
  pcsc_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM
rm -rf "$out"
mkdir -p "$out/logs" "$out/shots" "$out/next" "$out/broken"

passes=0
failures=0
pass() { passes=$((passes + 1)); printf 'PASS %s\n' "$1"; }
fail() {  # NAME [WHY...]
  failures=$((failures + 1))
  printf 'FAIL %s\n' "$1"
  shift
  (($#)) && printf '  %s\n' "$@"
  return 0
}
# expect NAME COMMAND...: the command's output goes to the log; its FAIL lines say why.
expect() {
  local name=$1 log why
  shift
  log=$out/logs/$(tr -c 'A-Za-z0-9\n' - <<<"$name" | cut -c1-60).log
  if "$@" >"$log" 2>&1; then
    pass "$name"
  else
    mapfile -t why < <(grep -m5 'FAIL' "$log" | sed 's/^ *//')
    ((${#why[@]})) || why=("see $log")
    fail "$name" "${why[@]}"
  fi
}

win() { pcsc_windows_path "$1"; }
# msiinfo writes the streams of a table it exports into the current folder: none of these has any.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }

# ---------------------------------------------------------------- the packages

echo "installer: the package $msi, made from $exe"
expect "the package's tables" "$python" "$here/msi_tables.py" check "$msi" "$exe"

# The next release: the exe with the next version in its version block, packaged as the build
# packages it.
next_exe=$out/next/PcSecurityCheck.exe
next_msi=$out/next/PcSecurityCheck.msi
if next_version=$("$python" "$here/bump_version.py" "$exe" "$next_exe") &&
    "$root/tools/package.sh" "$next_exe" "$next_msi" >"$out/logs/next-package.log" 2>&1; then
  expect "the next version's package ($next_version): its tables" "$python" "$here/msi_tables.py" check "$next_msi" "$next_exe"
  expect "the next version's package: same product, new codes" "$python" "$here/msi_tables.py" pair "$msi" "$next_msi"
else
  fail "the next version's package is made" "see $out/logs/next-package.log"
  exit 1
fi
version=$(property "$msi" ProductVersion)
code=$(property "$msi" ProductCode)
next_code=$(property "$next_msi" ProductCode)
upgrade_code=$(property "$msi" UpgradeCode)
component=$(msiinfo export "$msi" Component | tr -d '\r' | awk -F'\t' 'NR > 3 { print $2 }')

# Broken on purpose, from copies: the next version without its upgrade rules (it installs
# beside the old one), and the first with its component permanent (Windows Installer keeps it
# at the uninstall).
no_upgrade=$out/broken/next-without-upgrade.msi
permanent=$out/broken/permanent.msi
if ! { cp "$next_msi" "$no_upgrade" && msibuild "$no_upgrade" -q "DELETE FROM \`Upgrade\`" &&
    cp "$msi" "$permanent" && msibuild "$permanent" -q "UPDATE \`Component\` SET \`Attributes\` = 16"; }; then
  fail "the broken packages are made"
  exit 1
fi

# What names the package in a prefix: its codes, braced and packed, and its file and folder.
names=(Norvale PcSecurityCheck.exe)
for guid in "$code" "$next_code" "$upgrade_code" "$component"; do
  names+=("$guid" "$("$python" "$here/prefix_state.py" packed "$guid")")
done

# ---------------------------------------------------------------- Wine

pcsc_start_xvfb 1024x768x24 || exit 1
if ! e2e_make_prefix "$prefix" 96 "$locale" "$out/opened" "$harness/e2e_recorder.exe" \
    "$out/logs/prefix.reg" >"$out/logs/prefix.log" 2>&1; then
  fail "a fresh Wine prefix is made" "see $out/logs/prefix.log"
  exit 1
fi
echo "installer: a fresh prefix made in $((SECONDS - started)) s"

program_dir=$prefix/drive_c/Program\ Files\ \(x86\)/Norvale\ Corp
installed=$program_dir/PcSecurityCheck.exe

# run_msiexec LOGNAME ARGUMENT...: Windows Installer, silent, with a full log; its exit code (Linux
# keeps the low byte of Windows' code: 1603 ends as 67).
run_msiexec() {
  local log=$out/logs/$1.msiexec.log
  shift
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale \
    timeout 300 "$pcsc_wine64" msiexec "$@" /qn /l*v "$(win "$log")" </dev/null >/dev/null 2>&1
}
# The registry files are written when the server ends: end it before they are read.
state() { pcsc_end_prefix "$prefix" && "$python" "$here/prefix_state.py" save "$prefix" "$out/$1.json"; }
products() { pcsc_end_prefix "$prefix" && "$python" "$here/prefix_state.py" products "$prefix" "$upgrade_code"; }

# expect_products "CODE VERSION"...: exactly these products are installed under the upgrade code,
# each with its entry in Programs and Features.
expect_products() {
  local found wanted=
  found=$(products)
  (($#)) && wanted=$(printf '%s Norvale Corp. PC Security Check\n' "$@")
  echo "installed: ${found:-nothing}"
  [[ $found == "$wanted" ]] ||
    { echo "FAIL installed: $(paste -sd';' <<<"${found:-nothing}"); wanted: $(paste -sd';' <<<"${wanted:-nothing}")"; return 1; }
}

# The shortcut Windows Installer made, wherever Wine keeps the Start menu: one, with its target.
shortcut_target() {
  local links
  mapfile -t links < <(find "$prefix/drive_c" -name 'Norvale Corp. PC Security Check.lnk')
  if ((${#links[@]} != 1)); then
    echo "FAIL ${#links[@]} shortcuts named Norvale Corp. PC Security Check.lnk: ${links[*]}"
    return 1
  fi
  echo "shortcut: ${links[0]#"$prefix/"}"
  "$python" "$here/shortcut.py" "${links[0]}"
}
expect_shortcut() {
  local facts
  facts=$(shortcut_target) || { echo "$facts"; return 1; }
  echo "$facts"
  grep -qxF 'target=C:\Program Files (x86)\Norvale Corp\PcSecurityCheck.exe' <<<"$facts" ||
    { echo "FAIL the shortcut's target is not the installed exe"; return 1; }
  grep -qE '^working_dir=C:\\Program Files \(x86\)\\Norvale Corp\\?$' <<<"$facts" ||
    { echo "FAIL the shortcut's working folder is not the exe's"; return 1; }
}
same_file() { cmp "$1" "$2" || { echo "FAIL $1 differs from $2"; return 1; }; }

# The installed program started from the shortcut's target, checked by the e2e driver's layout
# scenario: the frame, the controls and the missing text, as the e2e tier checks the exe.
window_from_shortcut() {
  local target
  target=$(shortcut_target | sed -n 's/^target=//p')
  [[ -n $target ]] || { echo "FAIL no shortcut target"; return 1; }
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale \
    timeout 180 "$pcsc_wine64" "$harness/e2e_driver.exe" layout --program "$target" --process-bits 32 \
      --shots "$(win "$out/shots")" --name installed --opened "$(win "$out/opened")" </dev/null
}

# ---------------------------------------------------------------- install, upgrade, uninstall

state before
expect "a silent install exits 0" run_msiexec install /i "$(win "$msi")"
expect "the installed exe is the shipped exe, byte for byte" same_file "$exe" "$installed"
expect "one Start-menu shortcut, to the installed exe" expect_shortcut
expect "one product installed: $version" expect_products "$code $version"
expect "started from the shortcut's target, it shows the window with the missing text" window_from_shortcut

expect "the next version installs silently" run_msiexec upgrade /i "$(win "$next_msi")"
expect "one product installed: $next_version, the old one gone" expect_products "$next_code $next_version"
expect "the installed exe is the next version's" same_file "$next_exe" "$installed"
expect "the shortcut still leads to it" expect_shortcut

refused() {  # the older package over the newer: Windows Installer's 1603, the newer one kept
  run_msiexec downgrade /i "$(win "$msi")"
  local rc=$?
  ((rc == 1603 % 256)) || { echo "FAIL msiexec exited $rc, not 1603 (67 here)"; return 1; }
  grep -q "WIX_DOWNGRADE_DETECTED = $next_code" "$out/logs/downgrade.msiexec.log" ||
    { echo "FAIL the log does not show the newer version found"; return 1; }
  expect_products "$next_code $next_version" && same_file "$next_exe" "$installed"
}
expect "the older package is refused over the newer, which stays" refused

expect "a silent uninstall by product code exits 0" run_msiexec uninstall /x "$next_code"
expect "no product installed" expect_products
state after
expect "the prefix holds nothing of the package: files and registry as before" \
  "$python" "$here/prefix_state.py" compare "$out/before.json" "$out/after.json" "${names[@]}"

# ---------------------------------------------------------------- the checks see broken packages

# expect_fault NAME COMMAND...: the command is one of the checks above, run on a broken package;
# it must fail, and what it said is shown.
expect_fault() {
  local name=$1 log
  shift
  log=$out/logs/fault-$(tr -c 'A-Za-z0-9\n' - <<<"$name" | cut -c1-50).log
  if "$@" >"$log" 2>&1; then
    fail "$name" "the check passed (log: $log)"
  else
    pass "$name"
    grep -m4 'FAIL' "$log" | sed 's/^ */       /'
  fi
}

run_msiexec fault-upgrade-first /i "$(win "$msi")" &&
  run_msiexec fault-upgrade-next /i "$(win "$no_upgrade")"
expect_fault "the upgrade check finds the old product kept by a package without upgrade rules" \
  expect_products "$next_code $next_version"
run_msiexec fault-upgrade-remove-next /x "$next_code"
run_msiexec fault-upgrade-remove-first /x "$code"

state fault-before
run_msiexec fault-permanent-install /i "$(win "$permanent")" &&
  run_msiexec fault-permanent-uninstall /x "$code"
state fault-after
expect_fault "the clean-removal check finds what a package with a permanent component leaves" \
  "$python" "$here/prefix_state.py" compare "$out/fault-before.json" "$out/fault-after.json" "${names[@]}"

echo "installer: the window's screenshot in build/installer/shots/, logs in build/installer/logs/"
echo "installer: $passes passed, $failures failed in $((SECONDS - started)) s"
((failures == 0))
