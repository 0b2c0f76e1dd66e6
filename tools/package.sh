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
# source asks for and wixl 0.101 drops (short names, the upgrade's place, the code page) is
# applied to the built database. The cmake target of the win32 preset runs it; sign the result
# with tools/sign.sh.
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

# wixl takes its sources relative to the .wxs file only: all three side by side. The cabinet
# keeps the exe's modification time, so the copy gets the fixed one.
cp "$wxs" "$work/PcSecurityCheck.wxs"
cp "$here/../PcSecurityCheck.ico" "$work/PcSecurityCheck.ico"
cp "$in" "$work/PcSecurityCheck.exe"
touch -d "@$epoch" "$work/PcSecurityCheck.exe"
msi=$work/PcSecurityCheck.msi
if ! (cd "$work" && wixl -a x86 -D "Version=$version" -D "ProductCode=$product_code" \
    -o PcSecurityCheck.msi PcSecurityCheck.wxs >wixl.log 2>&1); then
  cat "$work/wixl.log" >&2
  echo "package.sh: wixl failed" >&2
  exit 1
fi

# wixl leaves the exe unversioned in the File table and gives it a hash instead; Windows
# Installer wants a versioned file's version and language there, and no hash (as Microsoft's
# MsiFiler fills them).
msibuild "$msi" \
  -q "UPDATE \`File\` SET \`Version\` = '$file_version', \`Language\` = '$language' WHERE \`File\` = 'PcSecurityCheck.exe'" \
  -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\` = 'PcSecurityCheck.exe'"

# What the source asks for and wixl drops: the "short|long" names, the upgrade's place right
# after InstallInitialize, and the database's code page (wixl leaves it 0).
fixups=$("$python" "$here/package_facts.py" fixups "$wxs" "$msi") || exit 1
queries=()
while IFS= read -r query; do queries+=(-q "$query"); done <<<"$fixups"
printf '\r\n\r\n%s\t_ForceCodepage\r\n' "$codepage" >"$work/_ForceCodepage.idt"
msibuild "$msi" "${queries[@]}" -i "$work/_ForceCodepage.idt"

# summary CODE: the summary with that package code and the fixed times (properties 9, 12, 13).
summary() {
  # msiinfo writes the streams of a table it exports into the current folder: none here.
  (cd "$work" && msiinfo export "$msi" _SummaryInformation) |
    sed -e "s#^9\t.*#9\t$1\r#" -e "s#^12\t.*#12\t$summary_time\r#" -e "s#^13\t.*#13\t$summary_time\r#" \
      >"$work/_SummaryInformation.idt"
  msibuild "$msi" -i "$work/_SummaryInformation.idt"
}
# wixl's package code is random: first a fixed one, then the one derived from those bytes.
summary "{00000000-0000-0000-0000-000000000000}"
summary "$("$python" "$here/package_facts.py" package-code "$wxs" "$msi")"

# Written beside the target and moved into place, so a failed build leaves no half file.
cp "$msi" "$out.partial.$$"
mv -f "$out.partial.$$" "$out"
echo "package.sh: $out, version $version, product code $product_code, upgrade code $upgrade_code"
