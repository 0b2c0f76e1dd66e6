#!/usr/bin/env bash
# The installer tier: PcSecurityCheck.msi as IT deploys it, in a fresh Wine prefix, with the
# README's own silent commands. Its tables, its Korean texts and their code page, and a build
# that writes them before the code page is set caught; a silent install that puts the shipped
# exe and its shortcut in place, with its entry in Programs and Features, named in Korean, and
# shows the window; the same package again; a package of the next version that replaces it; the
# older package refused over the newer, with its Korean message; the uninstall by the package
# and by the product code, after which the prefix's files and registry are as before; the
# upgrade from the last package with English names; a truncated and a corrupted package refused
# with nothing installed; an upgrade that fails. Then the same checks on packages broken on
# purpose, which they must find at fault.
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
for tool in msiinfo msibuild msiextract Xvfb git localedef "$pcsc_wine64"; do
  command -v "$tool" >/dev/null || { echo "installer: $tool not found (apt-get install msitools wine64 xvfb git locales)" >&2; exit 2; }
done

out=$root/build/installer
prefix=$out/prefix
# Everything runs as on a Korean PC: code page 949, and the host's locale ko_KR.UTF-8, made
# below for this tier alone.
locale=ko_KR.UTF-8
cleanup() {
  pcsc_end_prefix "$prefix"
  [[ ${INSTALLER_KEEP_PREFIX:-0} == 1 ]] || rm -rf "$prefix" "$prefix.lock"
  pcsc_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM
rm -rf "$out"
mkdir -p "$out/logs" "$out/shots" "$out/next" "$out/broken" "$out/english" "$out/locale"

# Wine names a file in the host's character set, which follows the locale; where ko_KR.UTF-8 is
# not generated, its names are ASCII, and a shortcut of a Korean name could not be made. So the
# tier makes that locale for itself, from the machine's locale sources (Debian's locales), and
# every program it starts finds it through LOCPATH; the machine's own locales stay as they are.
if ! localedef -i ko_KR -f UTF-8 "$out/locale/$locale" >"$out/logs/locale.log" 2>&1; then
  echo "installer: could not make the locale $locale (apt-get install locales; see $out/logs/locale.log)" >&2
  exit 2
fi
export LOCPATH=$out/locale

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

# ---------------------------------------------------------------- the README's commands

# The silent commands of the README's deployment section, as IT copies them: the indented lines
# that start with msiexec, each up to the two spaces before its note.
readme=$root/README.md
mapfile -t readme_commands < <(sed -n '/^## Deploying to every PC/,/^## [^D]/p' "$readme" |
  sed -n 's/^    \(msiexec [^ ].*\)$/\1/p' | sed 's/  .*//')
readme_command() {  # readme_command START: the README's command that starts so
  local line
  for line in "${readme_commands[@]}"; do
    [[ $line == "$1"* ]] && { printf '%s\n' "$line"; return 0; }
  done
  return 1
}
# readme_commands_silent: the three commands are there, each silent and never restarting the PC,
# and the text before them names the exit codes each can end with, restarts included.
readme_commands_silent() {
  local start line codes status=0
  for start in "msiexec /i PcSecurityCheck.msi" "msiexec /x PcSecurityCheck.msi" "msiexec /x {product code}"; do
    line=$(readme_command "$start") || { echo "FAIL the README has no command $start"; status=1; continue; }
    echo "README: $line"
    [[ " $line " == *" /qn "* && " $line " == *" /norestart "* ]] ||
      { echo "FAIL without /qn and /norestart: $line"; status=1; }
  done
  codes=$(sed -n '/^## Deploying to every PC/,/^## [^D]/p' "$readme" |
    awk '/^    msiexec / { print last; exit } /^$/ { if (para != "") last = para; para = ""; next } { para = para " " $0 }')
  codes="$codes "
  for start in 0 1603 3010 1641; do
    [[ $codes == *" $start "* || $codes == *" $start,"* || $codes == *" $start;"* || $codes == *" $start)"* ]] ||
      { echo "FAIL the exit code $start is not named before the commands"; status=1; }
  done
  return $status
}

# ---------------------------------------------------------------- the packages

# readme_size: the package's size, as the README gives it for the build's package.
readme_size() {
  local quoted
  # shellcheck disable=SC2016  # the backquotes are the README's own
  quoted=$(grep -o '`build/win32/PcSecurityCheck.msi` ([0-9,]* bytes)' "$readme" | grep -o '[0-9,]* bytes' | tr -d ',')
  echo "README: ${quoted:-no size}; the package: $(stat -c %s "$msi") bytes"
  [[ $quoted == "$(stat -c %s "$msi") bytes" ]] || { echo "FAIL the README gives the package's size as ${quoted:-nothing}"; return 1; }
}

echo "installer: the package $msi, made from $exe"
expect "the README's silent commands: /qn and /norestart, and their exit codes named" readme_commands_silent
expect "the README's size of the package is this package's" readme_size
expect "the package's tables" "$python" "$here/msi_tables.py" check "$msi" "$exe"
# The product's name, the window's title, wherever the package puts it.
title=$("$python" "$here/msi_tables.py" title)

# The database's code page before any string: a copy of package.sh with that step moved after
# the Korean texts (where the code page stood before them, last) must make no package that the
# tables check passes. Today the copy is refused; a package from it would carry texts written
# without their code page.
codepage_last() {
  local copy=$out/broken/codepage-last step
  mkdir -p "$copy/tools" "$copy/resources" &&
    cp "$root/tools/package.sh" "$copy/tools/" && cp -r "$root/resources/installer" "$copy/resources/" &&
    cp "$root/resources/PcSecurityCheck.ico" "$copy/resources/" || return 1
  for step in set_codepage korean_texts; do
    (($(grep -cx "$step" "$copy/tools/package.sh") == 1)) ||
      { echo "FAIL package.sh has no one line $step: this check moves that step"; return 1; }
  done
  sed -i -e '/^set_codepage$/d' -e 's/^korean_texts$/korean_texts\nset_codepage/' "$copy/tools/package.sh"
  echo "steps: $(grep -xE 'build|set_codepage|version_file|source_fixups|korean_texts|package_codes' "$copy/tools/package.sh" | paste -sd' ')"
  if ! "$copy/tools/package.sh" "$exe" "$copy/PcSecurityCheck.msi" >"$copy/package.log" 2>&1; then
    echo "refused: $(grep -m1 'code page' "$copy/package.log" || tail -n 1 "$copy/package.log")"
    [[ ! -e $copy/PcSecurityCheck.msi ]] || { echo "FAIL the refused build left a package"; return 1; }
    grep -q 'code page' "$copy/package.log" || { echo "FAIL refused for another reason than the code page"; return 1; }
    return 0
  fi
  if "$python" "$here/msi_tables.py" check "$copy/PcSecurityCheck.msi" "$exe" >"$copy/tables.log"; then
    echo "FAIL the copy made a package, and the tables check passes it"
    return 1
  fi
  echo "the tables check finds the package of the copy at fault:"
  grep FAIL "$copy/tables.log"
}
expect "the code page is set before any string: a build with it after the Korean texts is caught" codepage_last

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
# at the uninstall). The next version failing after its files are in place, as a full disk or a
# file in use would make it (an Error custom action after InstallFiles). The first cut short, as
# a download that stopped, and with one byte of its cabinet changed, as a bad copy. And a
# package of the same version made from another exe (a byte added at its end, as signing the
# exe would add): the same product code.
no_upgrade=$out/broken/next-without-upgrade.msi
permanent=$out/broken/permanent.msi
failing=$out/broken/next-failing.msi
truncated=$out/broken/truncated.msi
corrupted=$out/broken/corrupted.msi
same_exe=$out/broken/same-version/PcSecurityCheck.exe
same_msi=$out/broken/same-version/PcSecurityCheck.msi
mkdir -p "$out/broken/same-version"
if ! { cp "$next_msi" "$no_upgrade" && msibuild "$no_upgrade" -q "DELETE FROM \`Upgrade\`" &&
    cp "$msi" "$permanent" && msibuild "$permanent" -q "UPDATE \`Component\` SET \`Attributes\` = 16" &&
    cp "$next_msi" "$failing" && msibuild "$failing" \
      -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Target\`) VALUES ('FailOnPurpose', 19, 'This upgrade fails on purpose.')" \
      -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('FailOnPurpose', 4001)" &&
    head -c "$(($(stat -c %s "$msi") / 2))" "$msi" >"$truncated" &&
    "$python" -c '
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
cabinet = data.index(b"MSCF")
first_block = struct.unpack_from("<I", data, cabinet + 36)[0]
data[cabinet + first_block + 8 + 100] ^= 0xFF  # inside the first data block, past its header
open(sys.argv[2], "wb").write(data)' "$msi" "$corrupted" &&
    cp "$exe" "$same_exe" && printf '\0\0\0\0\0\0\0\0' >>"$same_exe" &&
    "$root/tools/package.sh" "$same_exe" "$same_msi" >"$out/logs/same-version-package.log" 2>&1; }; then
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

# run_msiexec LOGNAME ARGUMENT...: Windows Installer, silent, never restarting, with a full log;
# its exit code (Linux keeps the low byte of Windows' code: 1603 ends as 67).
run_msiexec() {
  local log=$out/logs/$1.msiexec.log
  shift
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale \
    timeout 300 "$pcsc_wine64" msiexec "$@" /qn /norestart /l*v "$(win "$log")" </dev/null >/dev/null 2>&1
}
# run_readme LOGNAME START MSI [CODE]: the README's command that starts with START, word for word,
# with MSI for PcSecurityCheck.msi, CODE for {product code}, and the log where it says install.log.
run_readme() {
  local log=$out/logs/$1.msiexec.log line word words=() arguments=()
  line=$(readme_command "$2") || { echo "FAIL the README has no command $2"; return 1; }
  read -ra words <<<"${line//\{product code\}/PRODUCT-CODE}"
  for word in "${words[@]:1}"; do
    case $word in
      PcSecurityCheck.msi) arguments+=("$(win "$3")") ;;
      PRODUCT-CODE) arguments+=("${4:?}") ;;
      install.log) arguments+=("$(win "$log")") ;;
      *) arguments+=("$word") ;;
    esac
  done
  # A command without a log of its own gets one, after the README's arguments.
  [[ " ${words[*]} " == *" install.log "* ]] || arguments+=(/l*v "$(win "$log")")
  echo "msiexec ${arguments[*]}"
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale \
    timeout 300 "$pcsc_wine64" msiexec "${arguments[@]}" </dev/null >/dev/null 2>&1
}
# The registry files are written when the server ends: end it before they are read.
state() { pcsc_end_prefix "$prefix" && "$python" "$here/prefix_state.py" save "$prefix" "$out/$1.json"; }
products() { pcsc_end_prefix "$prefix" && "$python" "$here/prefix_state.py" products "$prefix" "$upgrade_code"; }

# expect_products "CODE VERSION"...: exactly these products are installed under the upgrade code,
# each with its entry in Programs and Features.
expect_products() {
  local found wanted=
  found=$(products)
  (($#)) && wanted=$(printf "%s $title\n" "$@")
  echo "installed: ${found:-nothing}"
  [[ $found == "$wanted" ]] ||
    { echo "FAIL installed: $(paste -sd';' <<<"${found:-nothing}"); wanted: $(paste -sd';' <<<"${wanted:-nothing}")"; return 1; }
}

# The shortcut Windows Installer made, wherever Wine keeps the Start menu: one, named after the
# window's title, with its target and its description, the title too.
shortcut_target() {
  local links
  mapfile -t links < <(find "$prefix/drive_c" -name "$title.lnk")
  if ((${#links[@]} != 1)); then
    echo "FAIL ${#links[@]} shortcuts named $title.lnk: ${links[*]}"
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
  grep -qxF "description=$title" <<<"$facts" || { echo "FAIL the shortcut's description is not $title"; return 1; }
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

# display_name CODE: the product's name in Programs and Features, as Windows' regedit /E exports
# the entry (UTF-16), in the 32-bit registry view.
display_name() {
  local file=$out/logs/entry-$1.reg
  rm -f "$file"
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale timeout 120 "$pcsc_wine64" regedit /E "$(win "$file")" \
    "HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" \
    </dev/null >/dev/null 2>&1
  "$python" "$here/prefix_state.py" exported "$file" DisplayName
}

# The product's entry in Programs and Features: in the 32-bit registry view only (as a 32-bit
# package's is on 64-bit Windows), named by the window's title, by the publisher, with Remove
# and without Change.
expect_entry() {  # expect_entry CODE VERSION
  local facts name
  name=$(display_name "$1") || { echo "FAIL regedit exported no DisplayName of $1"; return 1; }
  echo "DisplayName (regedit /E): $name"
  pcsc_end_prefix "$prefix"
  facts=$("$python" "$here/prefix_state.py" entry "$prefix" "$1")
  echo "$facts"
  local wanted=(view=32-bit 'Publisher="Norvale Corp."' 'NoModify=dword:00000001'
    "DisplayVersion=\"$2\"") line status=0
  [[ $name == "$title" ]] || { echo "FAIL the entry's DisplayName is '$name', not '$title'"; status=1; }
  for line in "${wanted[@]}"; do
    grep -qxF "$line" <<<"$facts" || { echo "FAIL the entry has no $line"; status=1; }
  done
  grep -q '^UninstallString=.*/X'"$1" <<<"$facts" || { echo "FAIL the entry does not uninstall $1"; status=1; }
  return $status
}

# The downgrade's message as an administrator sees it: Windows Installer, with its basic
# interface, shows it in a box. Wine 8 writes no message to the log of a silent install, so the
# box's text is read from Wine's trace of it; the box is then closed by ending that msiexec,
# which leaves behind the copy of the package it keeps in C:\windows\Installer while it runs
# (the box's OK would have deleted it): that copy goes too.
# The text must be the package's message with the product's name, and what the README quotes.
# Wine's trace cuts a long text short: then what it shows must begin the message, past the
# product's name (the tables check the whole message).
downgrade_message() {
  local trace=$out/logs/downgrade-message.trace cache=$prefix/drive_c/windows/Installer pid shown wanted quoted i
  local kept=() file box named
  mapfile -t kept < <(find "$cache" -maxdepth 1 -type f 2>/dev/null)
  env WINEPREFIX="$prefix" LC_ALL=$locale LANG=$locale WINEDEBUG=+msgbox \
    timeout 120 "$pcsc_wine64" msiexec /i "$(win "$msi")" /qb /norestart </dev/null >/dev/null 2>"$trace" &
  pid=$!
  for ((i = 0; i < 90; i++)); do
    grep -q 'trace:msgbox' "$trace" 2>/dev/null && break
    sleep 1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pcsc_end_prefix "$prefix"
  while IFS= read -r file; do
    [[ " ${kept[*]} " == *" $file "* ]] && continue
    echo "removed what the ended msiexec left: ${file#"$prefix/"}"
    rm -f "$file"
  done < <(find "$cache" -maxdepth 1 -type f 2>/dev/null)
  box=$("$python" "$here/box_text.py" "$trace") || { echo "FAIL Wine's trace shows no box"; return 1; }
  shown=$(head -n 1 <<<"$box")
  wanted=$(msiinfo export "$msi" LaunchCondition | tr -d '\r' | awk -F'\t' '$1 == "NOT WIX_DOWNGRADE_DETECTED" { print $2 }')
  named=${wanted%%\[ProductName\]*}$(property "$msi" ProductName)
  wanted=${wanted//\[ProductName\]/$(property "$msi" ProductName)}
  quoted=$(sed -n '/^## Deploying to every PC/,/^## [^D]/p' "$readme" | tr '\n' ' ' | tr -s ' ' |
    grep -o 'stops with "[^"]*"' | head -n 1 | sed 's/^stops with "//; s/"$//')
  echo "shown:  ${shown:-nothing}"
  echo "README: ${quoted:-nothing}"
  if [[ $(sed -n 2p <<<"$box") == cut ]]; then
    echo "(Wine's trace cut the text short)"
    [[ $wanted == "$shown"* && ${#shown} -gt ${#named} ]] ||
      { echo "FAIL the box says '$shown...', which does not begin '$wanted' past the product's name"; return 1; }
  else
    [[ -n $shown && $shown == "$wanted" ]] || { echo "FAIL the box says '${shown:-nothing}', not '$wanted'"; return 1; }
  fi
  [[ $quoted == "$wanted" ]] || { echo "FAIL the README quotes '${quoted:-nothing}', not '$wanted'"; return 1; }
  expect_products "$next_code $next_version" && same_file "$next_exe" "$installed"
}

# ---------------------------------------------------------------- install, upgrade, uninstall

state before
expect "a silent install with the README's command exits 0" run_readme install "msiexec /i PcSecurityCheck.msi" "$msi"
expect "the installed exe is the shipped exe, byte for byte" same_file "$exe" "$installed"
expect "one Start-menu shortcut, to the installed exe" expect_shortcut
expect "one product installed: $version" expect_products "$code $version"
expect "its entry in Programs and Features: 32-bit view, publisher, no Change" expect_entry "$code" "$version"
expect "started from the shortcut's target, it shows the window with the missing text" window_from_shortcut

expect "the same package again exits 0" run_readme install-again "msiexec /i PcSecurityCheck.msi" "$msi"
unchanged() { expect_products "$code $version" && same_file "$exe" "$installed" && expect_shortcut; }
expect "still one product, the same exe and one shortcut" unchanged

expect "the next version installs silently" run_readme upgrade "msiexec /i PcSecurityCheck.msi" "$next_msi"
expect "one product installed: $next_version, the old one gone" expect_products "$next_code $next_version"
expect "the installed exe is the next version's" same_file "$next_exe" "$installed"
expect "the shortcut still leads to it" expect_shortcut
expect "the entry is the next version's" expect_entry "$next_code" "$next_version"

refused() {  # the older package over the newer: Windows Installer's 1603, the newer one kept
  run_msiexec downgrade /i "$(win "$msi")"
  local rc=$?
  ((rc == 1603 % 256)) || { echo "FAIL msiexec exited $rc, not 1603 (67 here)"; return 1; }
  grep -q "WIX_DOWNGRADE_DETECTED = $next_code" "$out/logs/downgrade.msiexec.log" ||
    { echo "FAIL the log does not show the newer version found"; return 1; }
  expect_products "$next_code $next_version" && same_file "$next_exe" "$installed"
}
expect "the older package is refused over the newer, which stays" refused
expect "the refusal's message names the product, as the README quotes it" downgrade_message

expect "a silent uninstall with the package exits 0" run_readme uninstall-by-package "msiexec /x PcSecurityCheck.msi" "$next_msi"
expect "no product installed" expect_products
state after
expect "the prefix holds nothing of the package: files and registry as before" \
  "$python" "$here/prefix_state.py" compare "$out/before.json" "$out/after.json" "${names[@]}"

installed_and_removed_by_code() {
  run_readme reinstall "msiexec /i PcSecurityCheck.msi" "$msi" &&
    run_readme uninstall-by-code "msiexec /x {product code}" "$msi" "$code"
}
expect "installed again, then a silent uninstall by product code exits 0" installed_and_removed_by_code
expect "no product installed" expect_products
state after-code
expect "the prefix holds nothing of the package after that uninstall either" \
  "$python" "$here/prefix_state.py" compare "$out/before.json" "$out/after-code.json" "${names[@]}"

# ---------------------------------------------------------------- from the English names

# The last package with English names, as it shipped: made by the package.sh and WiX source of
# the commit that last built it, from the shipped exe (so the version before the next one). The
# next version's package, in Korean, replaces it.
english_commit=484e7133e9ad42e51b3b2486ea65aecc09209e6c
english_title="Norvale Corp. PC Security Check"
english_msi=$out/english/PcSecurityCheck.msi
english_package() {
  local tree=$out/english/source
  mkdir -p "$tree" &&
    git -C "$root" archive "$english_commit" tools/package.sh resources/installer resources/PcSecurityCheck.ico |
    tar -x -C "$tree" &&
    "$tree/tools/package.sh" "$exe" "$english_msi"
}
from_english() {
  local name left
  run_msiexec english-install /i "$(win "$english_msi")" || { echo "FAIL the package with English names did not install"; return 1; }
  name=$(display_name "$code") || { echo "FAIL the package with English names made no entry"; return 1; }
  echo "installed first: $name, $(find "$prefix/drive_c" -name "$english_title.lnk" | wc -l) shortcut(s) $english_title.lnk"
  [[ $name == "$english_title" && -n $(find "$prefix/drive_c" -name "$english_title.lnk") ]] ||
    { echo "FAIL that is not the package with English names"; return 1; }
  run_readme upgrade-from-english "msiexec /i PcSecurityCheck.msi" "$next_msi" || { echo "FAIL the upgrade failed"; return 1; }
  expect_products "$next_code $next_version" || return 1
  left=$(find "$prefix/drive_c" -name "$english_title.lnk")
  [[ -z $left ]] || { echo "FAIL the English shortcut is still there: ${left#"$prefix/"}"; return 1; }
  expect_shortcut && same_file "$next_exe" "$installed" && expect_entry "$next_code" "$next_version"
}
if english_package >"$out/logs/english-package.log" 2>&1; then
  expect "an upgrade from the package with English names: one product, named in Korean, the English shortcut gone" from_english
  run_msiexec upgrade-from-english-remove /x "$next_code"
  expect "no product installed" expect_products
  state after-english
  expect "the prefix holds nothing of either package after that uninstall" \
    "$python" "$here/prefix_state.py" compare "$out/before.json" "$out/after-english.json" "${names[@]}"
else
  fail "the last package with English names (commit ${english_commit:0:7}) is made" "see $out/logs/english-package.log"
fi

# ---------------------------------------------------------------- packages that cannot install

# refused NAME MSI STRICT: the package does not install: a non-zero exit code, no product, no
# file or shortcut of it. With STRICT "whole" the prefix's files and registry are as before the
# first install. With "rollback", a package that fails part-way, what Wine leaves is reported:
# Windows Installer rolls back what the install had done, Wine 8 does not.
refused_package() {
  run_msiexec "$1" /i "$(win "$2")"
  local rc=$? status=0 report
  echo "msiexec exited $rc"
  ((rc != 0)) || { echo "FAIL msiexec exited 0"; return 1; }
  expect_products || return 1
  [[ ! -e $program_dir ]] || { echo "FAIL ${program_dir#"$prefix/"} is there"; return 1; }
  [[ -z $(find "$prefix/drive_c" -name "$title.lnk") ]] || { echo "FAIL a shortcut is there"; return 1; }
  state "$1" || return 1
  report=$("$python" "$here/prefix_state.py" compare "$out/before.json" "$out/$1.json" "${names[@]}") || status=1
  if ((status)) && [[ $3 == rollback ]]; then
    echo "left by Wine, which rolls back no failed install (Windows Installer does):"
    echo "${report//FAIL /}"
    return 0
  fi
  echo "$report"
  return $status
}
expect "a truncated package is refused, with nothing installed" refused_package truncated "$truncated" whole
expect "a package with a corrupted cabinet is refused: no product, no file, no shortcut" \
  refused_package corrupted "$corrupted" rollback

# An upgrade that fails after its files are in place. Windows Installer rolls the whole of it
# back, the old version's removal included, since that runs inside the install's transaction
# (the tables check checks its place). Wine 8 rolls back nothing: the old version is gone and
# the new one is not there. What is checked is what holds on both: the failure's exit code and
# no new version; what became of the old one is reported.
failed_upgrade() {
  run_msiexec failed-upgrade-first /i "$(win "$msi")" || { echo "FAIL the first version did not install"; return 1; }
  run_msiexec failed-upgrade /i "$(win "$failing")"
  local rc=$? found
  echo "msiexec exited $rc"
  ((rc == 1603 % 256)) || { echo "FAIL msiexec exited $rc, not 1603 (67 here)"; return 1; }
  found=$(products)
  echo "installed after the failure: ${found:-nothing}; the exe ${installed#"$prefix/"}: $(
    if [[ ! -f $installed ]]; then echo gone; elif cmp -s "$exe" "$installed"; then echo the old one
    else echo another; fi)"
  [[ $found != *"$next_code"* ]] || { echo "FAIL the failed version is registered as installed"; return 1; }
  [[ ! -f $installed ]] || ! cmp -s "$next_exe" "$installed" || { echo "FAIL the failed version's exe is in place"; return 1; }
  [[ $found == "$code $version "* ]] && echo "the old version was kept (as Windows keeps it)" ||
    echo "the old version is gone: Wine 8 does not roll back the removal (Windows does)"
}
expect "an upgrade that fails exits 1603 and leaves no new version" failed_upgrade
products | grep -q "$code" && run_msiexec failed-upgrade-cleanup /x "$code"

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

# One version, one package: a package of the installed version made from another exe has the
# same product code, and Windows refuses it over the installed one (1638); Wine 8 answers 0 and
# changes nothing. Either way the exe stays the old one, which the upgrade checks must notice.
run_msiexec fault-same-version-first /i "$(win "$msi")"
run_msiexec fault-same-version /i "$(win "$same_msi")"
same_rc=$?
expect_fault "the upgrade check finds the exe not replaced by a same-version package of another exe (exit $same_rc; Windows: 1638)" \
  same_file "$same_exe" "$installed"
expect_fault "the version check finds that package of the same version and product code" \
  "$python" "$here/msi_tables.py" pair "$msi" "$same_msi"
run_msiexec fault-same-version-remove /x "$code"

state fault-before
run_msiexec fault-permanent-install /i "$(win "$permanent")" &&
  run_msiexec fault-permanent-uninstall /x "$code"
state fault-after
expect_fault "the clean-removal check finds what a package with a permanent component leaves" \
  "$python" "$here/prefix_state.py" compare "$out/fault-before.json" "$out/fault-after.json" "${names[@]}"

echo "installer: the window's screenshot in build/installer/shots/, logs in build/installer/logs/"
echo "installer: $passes passed, $failures failed in $((SECONDS - started)) s"
((failures == 0))
