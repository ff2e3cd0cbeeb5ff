#!/usr/bin/env bash
# Usage: tovalen_pour_cli.sh PATH/TO/tovalen-pour
# The command line's refusals: none of these may open a window.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect() {  # expect NAME STATUS TEXT-IN-STDERR -- ARGS...
  local name=$1 want=$2 text=$3
  shift 4
  "$app" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [[ $status != "$want" ]] || ! grep -qF -- "$text" "$work/err" "$work/out"; then
    failed=$((failed + 1))
    echo "FAIL $name: status $status (want $want), output:"
    cat "$work/out" "$work/err"
  fi
}

printf 'frames 2\ntap 10\n# fine\nfly away\n' >"$work/bad.txt"
expect help 0 "--headless" -- --help
expect unknown-option 2 "unknown option '--fly'" -- --fly
expect bad-time 2 "'noon'" -- --headless --time noon
expect bad-script 2 "bad.txt:2: tap takes 2 arguments" -- --headless --script "$work/bad.txt"
expect bad-script-line4 2 "bad.txt:4: unknown command 'fly'" -- --headless --script "$work/bad.txt"
expect missing-script 2 "cannot read" -- --headless --script "$work/none.txt"

((failed == 0)) || exit 1
echo "tovalen_pour_cli: all passed"
