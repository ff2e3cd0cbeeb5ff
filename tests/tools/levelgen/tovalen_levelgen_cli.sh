#!/usr/bin/env bash
# The solve command as a designer runs it: a level on stdin, the answer on
# stdout, the exit status telling solved or unsolvable (0), a reading error
# (1) and the state cap (3) apart; grade, and the table commands' errors.
set -euo pipefail
tool=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(printf '0,0,0,1\n\n1,1,1,0\n' | "$tool" solve)
[[ $(head -1 <<<"$out") == "pours 3" ]] || fail "pours: $out"
# The blank line's empty tube comes after the filled ones: index 2.
[[ $(sed -n 2p <<<"$out") == "0 -> 2  colour 1 x1" ]] || fail "first move: $out"

out=$(printf '0,1,2,0\n1,2,0,1\n2,0,1,2\n-1,-1\n' | "$tool" solve)
[[ $(head -1 <<<"$out") == "unsolvable" ]] || fail "unsolvable: $out"

out=$(printf '0,0,0,-1\n0,-1,-1,-1\n' | "$tool" grade)
grep -qx "pours 1" <<<"$out" || fail "grade pours: $out"
grep -qx "difficulty 1" <<<"$out" || fail "grade difficulty: $out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
set +e
"$tool" verify "$scratch" >"$scratch/out" 2>"$scratch/err"
[[ $? == 1 ]] || fail "verify of an empty folder must fail"
grep -q "FAIL LevelData" "$scratch/err" || fail "verify names the table: $(cat "$scratch/err")"
"$tool" generate --threads 0 "$scratch" >/dev/null 2>&1
[[ $? == 2 ]] || fail "generate with a bad option"
"$tool" verify --every x "$scratch" >/dev/null 2>&1
[[ $? == 2 ]] || fail "verify with a bad option"
printf '0,1,0,1\n1,0,1,0\n\n' | "$tool" solve --max-states 2 >/dev/null
[[ $? == 3 ]] || fail "state cap status"
printf '0,x\n' | "$tool" solve >/dev/null 2>&1
[[ $? == 1 ]] || fail "bad level status"
"$tool" frobnicate >/dev/null 2>&1
[[ $? == 2 ]] || fail "usage status"
echo ok
