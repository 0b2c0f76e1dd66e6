#!/usr/bin/env bash
# Reproducible build: two clones of this repository's HEAD, in folders of different names and
# depths (one with spaces in its path, as Windows user folders often have), each built with the
# win32 preset, must give byte-identical exes and packages; SOURCE_DATE_EPOCH must be the exe's
# link time and the package's times; a build without it must differ only by having no link time;
# and later runs of CMake in a configured tree (Ninja's own after a CMake file changed, or one
# by hand), under another SOURCE_DATE_EPOCH or none, must leave the exe and the package as the
# first configure made them.
# Uncommitted changes are not part of a clone, so this checks the committed sources.
#
#   tests/static/reproducible_build.sh [WORK_DIR]     (default: build/repro)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(realpath -m "${1:-$root/build/repro}")
failures=0
fail() { echo "FAIL repro: $*"; failures=$((failures + 1)); }

first="$work/a/PcSecurityCheck"
second="$work/second checkout of the product/src"
# The folder is emptied first: only one this script made (it leaves a marker) or an empty one.
if [ -d "$work" ] && [ -n "$(ls -A "$work")" ] && [ ! -e "$work/.reproducible-build" ]; then
  echo "FAIL repro: $work exists and was not made by this script; give another folder"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work" && touch "$work/.reproducible-build"
for clone in "$first" "$second"; do
  git clone --quiet "$root" "$clone" || { fail "could not clone $root"; exit 1; }
done
epoch=$(git -C "$first" log -1 --format=%ct)

# build CLONE BUILD_DIR [VAR=VALUE]: the win32 preset, quietly, with only the given environment
# change; prints the exe's path.
build() {
  local clone=$1 dir=$2
  shift 2
  mkdir -p "$(dirname "$dir")"
  if ! (cd "$clone" && env -u SOURCE_DATE_EPOCH "$@" cmake --preset win32 -B "$dir" >"$dir.log" 2>&1 \
      && cmake --build "$dir" -j2 >>"$dir.log" 2>&1); then
    tail -n 30 "$dir.log" >&2
    return 1
  fi
  echo "$dir/PcSecurityCheck.exe"
}

exe1=$(build "$first" "$first/build/win32" SOURCE_DATE_EPOCH="$epoch") || fail "first clone does not build"
exe2=$(build "$second" "$second/build/win32" SOURCE_DATE_EPOCH="$epoch") || fail "second clone does not build"
exe0=$(build "$first" "$first/build/without-epoch") || fail "build without SOURCE_DATE_EPOCH fails"
[ "$failures" -eq 0 ] || exit 1

sha256sum "$exe1" "$exe2" | sed "s|$work/||"
cmp -s "$exe1" "$exe2" || fail "the two clones give different exes: $(cmp "$exe1" "$exe2" | head -1)"

# The package each build made beside its exe: the same bytes from both clones (when not, how many
# differ and in which of its tables and streams), and the exe's link time as its summary's times.
msi1=${exe1%.exe}.msi msi2=${exe2%.exe}.msi msi0=${exe0%.exe}.msi
package_time() {  # the summary's created and saved times, as msiinfo writes them
  (cd "$work" && TZ=UTC msiinfo export "$1" _SummaryInformation) | tr -d '\r' |
    awk -F'\t' '$1 == 12 || $1 == 13 { print $2 }' | sort -u
}
if [ -f "$msi1" ] && [ -f "$msi2" ] && [ -f "$msi0" ]; then
  sha256sum "$msi1" "$msi2" | sed "s|$work/||"
  if ! cmp -s "$msi1" "$msi2"; then
    fail "the two clones give different packages: $(cmp -l "$msi1" "$msi2" | wc -l) bytes differ, the first $(cmp "$msi1" "$msi2" | sed 's/.*: //')"
    # msidump writes a table's binary cells into the current folder: each runs in its own.
    mkdir -p "$work/dump1" "$work/dump2"
    (cd "$work/dump1" && msidump -t -s -d . "$msi1" >/dev/null) &&
      (cd "$work/dump2" && msidump -t -s -d . "$msi2" >/dev/null) &&
      diff -rq "$work/dump1" "$work/dump2" | sed "s|$work/||g; s/^/  /"
  fi
  [ "$(package_time "$msi1")" = "$(TZ=UTC date -d "@$epoch" '+%Y/%m/%d %H:%M:%S')" ] ||
    fail "the package's times are $(package_time "$msi1" | paste -sd' '), not SOURCE_DATE_EPOCH's"
  [ "$(package_time "$msi0")" = "1980/01/01 00:00:00" ] ||
    fail "without SOURCE_DATE_EPOCH the package's times are $(package_time "$msi0" | paste -sd' '), not 1980's"
else
  fail "a build made no PcSecurityCheck.msi beside its exe"
fi

"${PCSC_PYTHON:-/usr/bin/python3}" -B - "$exe1" "$exe0" "$epoch" "$first" "$second" <<'PY' || failures=$((failures + 1))
import sys
import pefile
stamped_path, plain_path, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
folders = sys.argv[4:]
failed = False

def fail(text):
    global failed
    print("FAIL repro: " + text)
    failed = True

def read(path):
    with open(path, "rb") as handle:
        data = bytearray(handle.read())
    return data, pefile.PE(data=bytes(data), fast_load=True)

stamped, image = read(stamped_path)
plain, image0 = read(plain_path)
stamp = image.FILE_HEADER.TimeDateStamp
if stamp != epoch:
    fail(f"link time {stamp} is not SOURCE_DATE_EPOCH {epoch}")
stamp0 = image0.FILE_HEADER.TimeDateStamp
if stamp0 != 0:
    fail(f"without SOURCE_DATE_EPOCH the link time is {stamp0}, not 0")
# Apart from the link time and the header checksum over it, the two must be the same file.
for data, pe in ((stamped, image), (plain, image0)):
    for at in (pe.FILE_HEADER.get_field_absolute_offset("TimeDateStamp"),
               pe.OPTIONAL_HEADER.get_field_absolute_offset("CheckSum")):
        data[at:at + 4] = b"\0" * 4
if stamped != plain:
    fail("the build without SOURCE_DATE_EPOCH differs by more than its link time")
for folder in folders:
    for encoding in ("utf-8", "utf-16-le"):
        if folder.encode(encoding) in stamped:
            fail(f"the exe contains its checkout's folder {folder} ({encoding})")
sys.exit(1 if failed else 0)
PY

# rerun HOW: the first clone's tree after a later run of CMake, relinked: HOW is "ninja VAR=VALUE"
# (a CMake file touched, so the build runs CMake again itself, in that environment) or "cmake
# VAR=VALUE" (configured again by hand); VAR=VALUE may be "-u SOURCE_DATE_EPOCH". The exe and the
# package must be those the first configure made.
rerun() {
  local how=$1 dir="$first/build/win32" log="$first/build/win32-rerun.log"
  shift
  touch "$first/CMakeLists.txt"
  if [ "$how" = cmake ]; then
    (cd "$first" && env -u SOURCE_DATE_EPOCH "$@" cmake --preset win32 -B "$dir" >"$log" 2>&1) ||
      { fail "configuring again ($*) fails"; tail -n 20 "$log"; return; }
  fi
  rm -f "$dir/PcSecurityCheck.exe"
  (cd "$first" && env -u SOURCE_DATE_EPOCH "$@" cmake --build "$dir" -j2 >>"$log" 2>&1) ||
    { fail "building again ($how $*) fails"; tail -n 20 "$log"; return; }
  grep -q 'Re-running CMake' "$log" || [ "$how" = cmake ] || fail "the build ($*) did not run CMake again"
  cmp -s "$work/first.exe" "$dir/PcSecurityCheck.exe" ||
    fail "after $how ran CMake again ($*), the exe differs: $(cmp "$work/first.exe" "$dir/PcSecurityCheck.exe" | head -1)"
  cmp -s "$work/first.msi" "$dir/PcSecurityCheck.msi" ||
    fail "after $how ran CMake again ($*), the package differs"
}
if [ -f "$exe1" ] && [ -f "${exe1%.exe}.msi" ]; then
  cp "$exe1" "$work/first.exe" && cp "${exe1%.exe}.msi" "$work/first.msi"
  rerun ninja SOURCE_DATE_EPOCH=$((epoch + 86400))
  rerun ninja -u SOURCE_DATE_EPOCH
  rerun cmake SOURCE_DATE_EPOCH=$((epoch + 2 * 86400))
fi

echo "reproducible_build: $failures failure(s)"
[ "$failures" -eq 0 ] && rm -rf "$work"
[ "$failures" -eq 0 ]
