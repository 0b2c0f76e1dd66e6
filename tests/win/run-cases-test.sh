#!/usr/bin/env bash
# Checks run-cases.sh against a stand-in suite whose runs die as the emulated ones do: which
# cases run again, what the summary says, and the exit code. Run by the host tier.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in suite: cases A.One, A.Two, A.Three in order, each as GoogleTest prints it, but
# for what $work/plan says of a case: "emulator N" (the emulator dies in it on its first N
# runs), "signal S N" (the same with signal S), "fails" (an assertion fails),
# "fails-then-emulator" (an assertion fails and then the emulator dies), "crashes" (the program's
# own crash, caught by the suites' filter), "crashes-then-emulator" (that, and then the emulator
# dies), "asserts-then-aborts" (the C runtime's assertion message, then signal 6). Each run's
# filter is written to $work/filters.
cat >"$work/suite" <<'SUITE'
#!/usr/bin/env bash
work=$(dirname "$0")
filter=${1:-}
echo "${filter:-none}" >>"$work/filters"
excluded=:${filter#--gtest_filter=-}:
echo "[==========] Running the cases."
failed=0
for name in A.One A.Two A.Three; do
  [[ $excluded == *:$name:* ]] && continue
  plan=$(sed -n "s/^$name //p" "$work/plan")
  runs=$(grep -c "^$name\$" "$work/runs" 2>/dev/null)
  echo "$name" >>"$work/runs"
  echo "[ RUN      ] $name"
  case $plan in
    emulator*)
      if ((runs < ${plan#emulator })); then
        echo "qemu: uncaught target signal 11 (Segmentation fault) - core dumped" >&2
        exit 139
      fi ;;
    signal*)
      read -r _ sig times <<<"$plan"
      if ((runs < times)); then
        echo "qemu: uncaught target signal $sig (Some signal) - core dumped" >&2
        exit $((128 + sig))
      fi ;;
    crashes-then-emulator)
      echo "[  CRASHED ] exception 0xC0000005 at 0x401000"
      echo "qemu: uncaught target signal 11 (Segmentation fault) - core dumped" >&2
      exit 139 ;;
    asserts-then-aborts)
      echo "Assertion failed: part != nullptr, file FocusChain.cpp, line 61" >&2
      echo "qemu: uncaught target signal 6 (Aborted) - core dumped" >&2
      exit 134 ;;
    fails)
      echo "Case.cpp:12: Failure"
      echo "[  FAILED  ] $name (3 ms)"
      failed=1
      continue ;;
    fails-then-emulator)
      echo "Case.cpp:12: Failure"
      echo "qemu: uncaught target signal 11 (Segmentation fault) - core dumped" >&2
      exit 139 ;;
    crashes)
      echo "[  CRASHED ] exception 0xC0000005 at 0x401000"
      exit 5 ;;
  esac
  echo "[       OK ] $name (1 ms)"
done
echo "[==========] The cases ran. (5 ms total)"
exit $failed
SUITE
chmod +x "$work/suite"

failures=0
check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

# run PLAN: runs run-cases.sh on the stand-in with that plan; sets rc, out and filters.
run() {
  printf '%s\n' "$@" >"$work/plan"
  rm -f "$work/runs" "$work/filters"
  out=$(bash "$here/run-cases.sh" "$work/suite" 2>&1)
  rc=$?
  filters=$(cat "$work/filters")
}
has() { grep -qF -- "$1" <<<"$out"; }
runs_of() { grep -c "^$1\$" "$work/runs"; }

echo "--- the emulator dies once in A.Two"
run "A.Two emulator 1"
check "the suite passes" test "$rc" -eq 0
check "A.Two runs again, and A.Three after it" test "$(runs_of A.Two)$(runs_of A.Three)" = 21
check "A.One does not run again" test "$(runs_of A.One)" -eq 1
check "the second run leaves out A.One alone" test "$(sed -n 2p <<<"$filters")" = "--gtest_filter=-A.One"
check "the summary names the emulator crash in A.Two" has "[ EMULATOR ] A.Two: an emulator crash; run once more, it passed"
check "nothing is reported cut short" eval '! has "[ CUT SHORT ] A.Two"'

echo "--- the emulator dies twice in A.Two"
run "A.Two emulator 2"
check "the suite fails" test "$rc" -ne 0
check "A.Two runs twice and no more" test "$(runs_of A.Two)" -eq 2
check "A.Three still runs" test "$(runs_of A.Three)" -eq 1
check "the summary names both crashes" has "[ EMULATOR ] A.Two: an emulator crash, and again when run once more"
check "and A.Two as cut short" has "[ CUT SHORT ] A.Two"

echo "--- an assertion fails in A.Two, then the emulator dies"
run "A.Two fails-then-emulator"
check "the suite fails" test "$rc" -ne 0
check "A.Two is not run again" test "$(runs_of A.Two)" -eq 1
check "A.Three runs" test "$(runs_of A.Three)" -eq 1
check "no emulator crash is reported" eval '! has "[ EMULATOR ]"'

echo "--- A.One fails an assertion, then the emulator dies in A.Two"
run "A.One fails" "A.Two emulator 1"
check "the suite fails" test "$rc" -ne 0
check "A.Two runs again and passes" test "$(runs_of A.Two)" -eq 2
check "A.One does not run again" test "$(runs_of A.One)" -eq 1

echo "--- the program itself crashes in A.Two"
run "A.Two crashes"
check "the suite fails" test "$rc" -ne 0
check "A.Two is not run again" test "$(runs_of A.Two)" -eq 1
check "A.Three runs in a new process" test "$(runs_of A.Three)" -eq 1
check "A.Two is reported cut short" has "[ CUT SHORT ] A.Two"

# The deaths that are not the emulator's own: the case fails and is not run again, and A.Three
# after it still runs. Each plan is one case of the table.
for plan in "crashes-then-emulator" "asserts-then-aborts" "signal 6 1" "signal 15 1"; do
  echo "--- A.Two: $plan"
  run "A.Two $plan"
  check "the suite fails" test "$rc" -ne 0
  check "A.Two is not run again" test "$(runs_of A.Two)" -eq 1
  check "A.Three runs in a new process" test "$(runs_of A.Three)" -eq 1
  check "no emulator crash is reported" eval '! has "[ EMULATOR ]"'
  check "A.Two is reported cut short" has "[ CUT SHORT ] A.Two"
done

# The emulator's other faults of its own run once more, as a segmentation fault does.
for sig in 7 4; do
  echo "--- the emulator dies once in A.Two with signal $sig"
  run "A.Two signal $sig 1"
  check "the suite passes" test "$rc" -eq 0
  check "A.Two runs again" test "$(runs_of A.Two)" -eq 2
  check "the summary names the emulator crash" has "[ EMULATOR ] A.Two: an emulator crash; run once more, it passed"
done

echo "--- every case passes"
run "A.One passes"
check "the suite passes in one run" test "$rc$(wc -l <"$work/filters")" = 01

if ((failures)); then
  echo "run-cases.sh: $failures check(s) failed"
  exit 1
fi
echo "run-cases.sh: all checks passed"
