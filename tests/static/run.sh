#!/usr/bin/env bash
# The static tier: the shipped exe as a file (headers, imports, manifest, version block, icon,
# size, where its bytes go, and that the runtime's prebuilt strings and exceptions stay out),
# the icon's script, the signing round trip of the exe and the package, the reproducible build
# of both, clang-tidy and the configure-time check of DOWNLOAD_HOST. Runs every check, then
# exits non-zero if any failed.
#
#   tests/static/run.sh [WIN32_DIR [WIN64_DIR [HOST_DIR [REPRO_DIR]]]]
#
# The first three are the built presets (default build/win32, build/win64, build/host). The
# reproducible-build check clones HEAD into REPRO_DIR (default build/repro, emptied first) and
# builds it three times there.
set -uo pipefail
export PYTHONDONTWRITEBYTECODE=1
# The checks read PE files with pefile, Debian's python3-pefile, which only Debian's own python3
# sees: a pyenv or venv python3 earlier on PATH would not. The scripts below take this one too.
export PCSC_PYTHON=/usr/bin/python3
if ! "$PCSC_PYTHON" -c 'import pefile' 2>/dev/null; then
  echo "static: $PCSC_PYTHON cannot import pefile (apt-get install python3-pefile)" >&2
  exit 1
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
win32=$(realpath -m "${1:-$root/build/win32}")
win64=$(realpath -m "${2:-$root/build/win64}")
host=$(realpath -m "${3:-$root/build/host}")
repro=$(realpath -m "${4:-$root/build/repro}")

failed=()
step() {  # step NAME COMMAND...: runs one check, whatever the others did
  local name=$1
  shift
  echo "--- static: $name"
  if "$@"; then
    echo "--- static: $name: PASS"
  else
    echo "--- static: $name: FAIL"
    failed+=("$name")
  fi
}

sizes() {  # where the bytes of each exe go, from the link map written beside it
  local dir status=0
  for dir in "$win32" "$win64"; do
    if [ ! -f "$dir/PcSecurityCheck.exe.map" ]; then
      echo "no link map $dir/PcSecurityCheck.exe.map"
      status=1
      continue
    fi
    echo "$dir/PcSecurityCheck.exe:"
    "$PCSC_PYTHON" "$here/map_sizes.py" "$dir/PcSecurityCheck.exe.map" 15 | sed 's/^/  /'
  done
  return $status
}

step "exe files" "$PCSC_PYTHON" "$here/check_exe.py" \
  "win32=$win32/PcSecurityCheck.exe" "win64=$win64/PcSecurityCheck.exe"
step "where the bytes go" sizes
step "no prebuilt runtime strings or exceptions linked" "$PCSC_PYTHON" "$here/check_link_map.py" \
  "$win32/PcSecurityCheck.exe.map" "$win64/PcSecurityCheck.exe.map"
step "icon matches its script" "$PCSC_PYTHON" "$here/check_icon.py"
step "signing round trip" bash "$here/sign_roundtrip.sh" "$win32/PcSecurityCheck.exe" "$win32/PcSecurityCheck.msi"
step "reproducible build" bash "$here/reproducible_build.sh" "$repro"
step "clang-tidy" bash "$here/clang_tidy.sh" "$host"
step "download host checked at configure time" bash "$here/download_host.sh"

if [ "${#failed[@]}" -gt 0 ]; then
  printf 'static: FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "static: all checks passed"
