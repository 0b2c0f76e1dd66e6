#!/usr/bin/env bash
# clang-tidy over the project's code that builds on the host, with the checks in .clang-tidy.
# Any finding fails.
#
#   tests/static/clang_tidy.sh [HOST_BUILD_DIR]     (default: build/host, configured by the
#                                                    host preset, which writes compile_commands.json)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(realpath -m "${1:-$root/build/host}")
database="$dir/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "FAIL clang-tidy: no $database (configure the host preset first: cmake --preset host)"
  exit 1
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
  echo "FAIL clang-tidy: clang-tidy is not installed (apt-get install clang-tidy)"; exit 1; }

# The project's own translation units: not GoogleTest, not anything generated in a build folder.
mapfile -t files < <(python3 -B - "$database" "$root" <<'PY'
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
)
if [ "${#files[@]}" -eq 0 ]; then
  echo "FAIL clang-tidy: $database lists none of this checkout's sources"
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The host build uses GCC; clang need not know every one of its warning options.
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P 2 "$tidy" --quiet -p "$dir" \
  --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1
status=$?
grep -E "(warning|error):" "$log" | sort -u
if [ "$status" -ne 0 ] || grep -qE "(warning|error):" "$log"; then
  grep -vE "^[0-9]+ warnings? generated|^Suppressed|^Use -header-filter" "$log" | head -n 80
  echo "FAIL clang-tidy: findings in ${#files[@]} files (exit status $status)"
  exit 1
fi
echo "clang_tidy: ${#files[@]} files clean"
