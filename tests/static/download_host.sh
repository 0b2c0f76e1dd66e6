#!/usr/bin/env bash
# DOWNLOAD_HOST goes into the link markup as it stands: configuring with anything but a plain
# host name (and an optional :port) must fail at once and say why; a plain one must pass.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
configure() {  # configure HOST EXPECTED(pass|fail)
  local host=$1 expected=$2 log=$work/log outcome
  # The host preset's configure is the quickest; the check sits before any compiler test.
  if cmake -S "$root" -B "$work/build" -G Ninja -DPCSC_BUILD_TESTS=OFF \
      "-DDOWNLOAD_HOST=$host" >"$log" 2>&1; then
    outcome=pass
  else
    outcome=fail
  fi
  if [[ $outcome != "$expected" ]]; then
    echo "FAIL DOWNLOAD_HOST='$host': configure should $expected, did $outcome"
    tail -n 5 "$log"
    failures=$((failures + 1))
  elif [[ $outcome == fail ]] && ! grep -q 'is not a plain host name' "$log"; then
    echo "FAIL DOWNLOAD_HOST='$host': failed without saying why"
    failures=$((failures + 1))
  fi
  rm -rf "$work/build"
}

for host in 'download.example.com' 'sw-dl.norvale.example:8080' 'localhost' '10.0.0.7'; do
  configure "$host" pass
done
for host in 'a"b.example' 'x"><script>' 'host/path' 'host name' 'host:port' 'host:80:81' \
    "it's.example" 'a<b' ''; do
  configure "$host" fail
done
echo "download_host: $failures failure(s)"
((failures == 0))
