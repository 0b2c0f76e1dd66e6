#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, AddressSanitizer, UBSan) into build/fuzz/ and runs each
# for a bounded time. Exits non-zero on any finding; the input that caused it is kept in
# build/fuzz/artifacts/<target>/.
#   tests/fuzz/run.sh [seconds-per-target]     (default 20)
set -euo pipefail

seconds="${1:-20}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/build/fuzz"

find_cxx() {
  for candidate in ${FUZZ_CXX:-} clang++-14 clang++; do
    if command -v "$candidate" >/dev/null; then echo "$candidate"; return; fi
  done
}
have_runtime() {
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
}

source "$root/tools/lib.sh"
pcsc_install clang libclang-rt-14-dev || exit 2
cxx="$(find_cxx)"
if [[ -z "$cxx" ]] || ! have_runtime; then
  echo "fuzz: needs clang++ with libFuzzer (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi

flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -fno-omit-frame-pointer -Wall -Wextra -Wpedantic -Wshadow -Werror)
mkdir -p "$out"

build() {
  local target="$1"; shift
  echo "fuzz: building $target"
  "$cxx" "${flags[@]}" "$@" -o "$out/$target"
}

build markup_layout -I"$root" -I"$root/tests/host/htmllabel" \
  "$here/MarkupLayoutFuzz.cpp" "$root/framework/htmllabel/HtmlMarkup.cpp" \
  "$root/framework/htmllabel/MarkupFlow.cpp" "$root/framework/htmllabel/HtmlLayout.cpp" \
  "$root/framework/htmllabel/PlainText.cpp"
build process_name -I"$root" \
  "$here/ProcessNameFuzz.cpp" "$root/status/ProcessName.cpp"

failed=0
for target in markup_layout process_name; do
  # New inputs go to build/fuzz/corpus; the committed seeds are only read.
  mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
  echo "fuzz: running $target for ${seconds}s"
  if "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
       -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
       "$out/corpus/$target" "$here/corpus/$target" >"$out/$target.log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$' || true)"
    echo "fuzz: $target clean after ${runs:-?} inputs"
  else
    echo "fuzz: $target FOUND A PROBLEM; see $out/$target.log and $out/artifacts/$target/" >&2
    grep -E 'ERROR|SUMMARY|runtime error|deadly signal' "$out/$target.log" | head -5 >&2 || true
    failed=1
  fi
done
exit "$failed"
