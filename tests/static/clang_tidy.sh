#!/usr/bin/env bash
# clang-tidy over the project's own code, with the checks in .clang-tidy: the pure code as the
# host build compiles it, and the Windows side as the 32-bit test build (product sources and
# Windows tests) compiles it with MinGW-w64. Any finding fails.
#
#   tests/static/clang_tidy.sh [HOST_BUILD_DIR [WINDOWS_BUILD_DIR]]
#       (defaults: build/host and build/win32-tests; both presets write compile_commands.json)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
host=$(realpath -m "${1:-$root/build/host}")
windows=$(realpath -m "${2:-$root/build/win32-tests}")
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
  echo "FAIL clang-tidy: clang-tidy is not installed (apt-get install clang-tidy)"; exit 1; }

# The project's own translation units in a database: not GoogleTest, not anything generated in
# a build folder.
own_files() {
  "${PCSC_PYTHON:-/usr/bin/python3}" -B - "$1" "$root" <<'PY'
import json, os, sys
database, root = sys.argv[1], os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(database)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith("..") or relative.split(os.sep)[0] == "build" or path in seen:
        continue
    seen.add(path)
    print(path)
PY
}

# What clang needs to read a MinGW-w64 build's sources as GCC does: the target, and GCC's own
# C++ library headers (clang finds the MinGW C headers by itself).
mingw_args() {
  local compiler triple dir
  compiler=$("${PCSC_PYTHON:-/usr/bin/python3}" -B -c 'import json,sys,shlex; e=json.load(open(sys.argv[1]))[0]; print(shlex.split(e.get("command") or " ".join(e["arguments"]))[0])' "$1")
  triple=$(basename "$compiler")
  triple=${triple%-g++*}
  echo "--extra-arg=--target=$triple"
  echo "--extra-arg=-nostdinc++"
  echo | "$compiler" -xc++ -E -v - 2>&1 | sed -n '/#include <...> search starts here/,/End of search/p' |
    grep '/include/c++' | while read -r dir; do echo "--extra-arg=-isystem$(realpath "$dir")"; done
}

status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for dir in "$host" "$windows"; do
  database="$dir/compile_commands.json"
  if [ ! -f "$database" ]; then
    echo "FAIL clang-tidy: no $database (configure its preset first)"
    status=1
    continue
  fi
  mapfile -t files < <(own_files "$database")
  if [ "${#files[@]}" -eq 0 ]; then
    echo "FAIL clang-tidy: $database lists none of this checkout's sources"
    status=1
    continue
  fi
  extra=()
  [ "$dir" = "$windows" ] && mapfile -t extra < <(mingw_args "$database")
  # The builds use GCC; clang need not know every one of its warning options.
  printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P 2 "$tidy" --quiet -p "$dir" \
    --extra-arg=-Wno-unknown-warning-option "${extra[@]}" >"$log" 2>&1
  run=$?
  grep -E "(warning|error):" "$log" | sort -u
  if [ "$run" -ne 0 ] || grep -qE "(warning|error):" "$log"; then
    grep -vE "^[0-9]+ warnings? generated|^Suppressed|^Use -header-filter" "$log" | head -n 80
    echo "FAIL clang-tidy: findings in the ${#files[@]} files of $database (exit status $run)"
    status=1
  else
    echo "clang_tidy: ${#files[@]} files of $(basename "$dir") clean"
  fi
done
exit "$status"
