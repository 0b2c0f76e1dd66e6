#!/usr/bin/env bash
# Builds PcSecurityCheck.msi, the per-machine Windows Installer package, from the shipped exe.
#
#   tools/package.sh IN.exe OUT.msi
#
# The package's version is the exe's (its version block's FILEVERSION), its product code a
# name-based UUID of the upgrade code and that version, so every build of one version has the
# same. The bytes depend only on the exe and resources/installer/: the cabinet's file time and
# the summary's times are the exe's link time (SOURCE_DATE_EPOCH in a release, otherwise 1980,
# a cabinet's earliest), and the package code is derived from the package's contents. What the
# source asks for and wixl 0.101 drops is applied to the built database: first the code page,
# then the short names and the upgrade's place, then the Korean texts of the localization file.
# The cmake target of the win32 preset runs it; sign the result with tools/sign.sh.
# Needs Debian's wixl and msitools, and python3.
set -euo pipefail

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -eq 2 ] || usage
in=$1 out=$2
here=$(cd "$(dirname "$0")/.." && pwd)/resources/installer
wxs=$here/PcSecurityCheck.wxs
wxl=$here/PcSecurityCheck.ko-kr.wxl
python=${PCSC_PYTHON:-python3}

for tool in wixl msibuild msiinfo "$python"; do
  command -v "$tool" >/dev/null || {
    echo "package.sh: $tool is missing (apt-get install wixl msitools python3)" >&2; exit 2; }
done
[ -f "$in" ] || { echo "package.sh: no such file: $in" >&2; exit 2; }

# What the package takes from the exe, as shell assignments of these names.
version='' file_version='' language='' upgrade_code='' product_code='' summary_time='' epoch='' codepage=''
facts=$("$python" "$here/package_facts.py" exe "$in" "$wxs") || exit 1
eval "$facts"

work=$(mktemp -d)
trap 'rm -rf "$work" "$out.partial.$$"' EXIT
# The summary's times are written and read as local time, and a cabinet's file time too.
export TZ=UTC
msi=$work/PcSecurityCheck.msi

# wixl takes its sources relative to the .wxs file only: all three side by side. The cabinet
# keeps the exe's modification time, so the copy gets the fixed one. The texts stay the
# source's !(loc.Id) references: wixl reads no localization file and crashes on Hangul.
build() {
  cp "$wxs" "$work/PcSecurityCheck.wxs"
  cp "$here/../PcSecurityCheck.ico" "$work/PcSecurityCheck.ico"
  cp "$in" "$work/PcSecurityCheck.exe"
  touch -d "@$epoch" "$work/PcSecurityCheck.exe"
  if ! (cd "$work" && wixl -a x86 -D "Version=$version" -D "ProductCode=$product_code" \
      -o PcSecurityCheck.msi PcSecurityCheck.wxs >wixl.log 2>&1); then
    cat "$work/wixl.log" >&2
    echo "package.sh: wixl failed" >&2
    exit 1
  fi
}

# The database's code page (wixl leaves it 0), before any string goes in, as Microsoft asks:
# set after, it would change what the bytes already there mean. What wixl wrote is ASCII, which
# reads the same in every code page, and the step makes sure of it.
set_codepage() {
  "$python" "$here/package_facts.py" neutral "$msi"
  printf '\r\n\r\n%s\t_ForceCodepage\r\n' "$codepage" >"$work/_ForceCodepage.idt"
  msibuild "$msi" -i "$work/_ForceCodepage.idt"
}

# write ARGUMENT...: msibuild on the database, which must have its code page by now.
write() {
  local found
  found=$(cd "$work" && msiinfo export "$msi" _ForceCodepage | tr -d '\r' | awk -F'\t' '$2 == "_ForceCodepage" { print $1 }')
  if [[ $found != "$codepage" ]]; then
    echo "package.sh: the database's code page is ${found:-0}, not $codepage: it must be set before any string goes in" >&2
    exit 1
  fi
  msibuild "$msi" "$@"
}

# wixl leaves the exe unversioned in the File table and gives it a hash instead; Windows
# Installer wants a versioned file's version and language there, and no hash (as Microsoft's
# MsiFiler fills them).
version_file() {
  write -q "UPDATE \`File\` SET \`Version\` = '$file_version', \`Language\` = '$language' WHERE \`File\` = 'PcSecurityCheck.exe'" \
    -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'PcSecurityCheck.exe'"
}

# queries SUBCOMMAND ARGUMENT...: write the queries package_facts.py gives, one a line.
queries() {
  local lines query arguments=()
  lines=$("$python" "$here/package_facts.py" "$@") || exit 1
  while IFS= read -r query; do [[ -n $query ]] && arguments+=(-q "$query"); done <<<"$lines"
  ((${#arguments[@]} == 0)) || write "${arguments[@]}"
}

# What the source asks for and wixl drops: the "short|long" names and the upgrade's place right
# after InstallInitialize.
source_fixups() { queries fixups "$wxs" "$msi"; }

# The localization file's Korean texts in place of the source's references: the product's name,
# the shortcut's name and description, the feature's title, the downgrade message.
korean_texts() { queries texts "$wxs" "$wxl" "$msi"; }

# summary CODE: the summary with that package code, the fixed times, the template's language
# and its Korean texts, in its own code page (wixl's, the source's SummaryCodepage).
summary() {
  "$python" "$here/package_facts.py" summary "$wxs" "$wxl" "$msi" "$1" "$summary_time" >"$work/_SummaryInformation.idt" &&
    write -i "$work/_SummaryInformation.idt"
}
# wixl's package code is random: first a fixed one, then the one derived from those bytes.
package_codes() {
  local code
  summary "{00000000-0000-0000-0000-000000000000}"
  code=$("$python" "$here/package_facts.py" package-code "$wxs" "$msi")
  summary "$code"
}

# The order is the point: the code page right after wixl, then every string.
build
set_codepage
version_file
source_fixups
korean_texts
package_codes

# Written beside the target and moved into place, so a failed build leaves no half file.
cp "$msi" "$out.partial.$$"
mv -f "$out.partial.$$" "$out"
echo "package.sh: $out, version $version, product code $product_code, upgrade code $upgrade_code"
