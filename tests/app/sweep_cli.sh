#!/usr/bin/env bash
# Usage: sweep_cli.sh PATH/TO/tovalen-pour
# A sample of every kind of table row played to its win on the board by
# taps, with no pour refused: every 37th ladder level, the first row of each
# curtain family, the first special row of each cup layout. Bad sweep row choices
# are refused before anything starts.
app=$1
source "$(dirname "$0")/harness.sh"
"$app" --headless --data-dir "$work/data" --sweep ladder/37 --sweep curtain/family --sweep special/layout \
  >"$work/run.log" 2>&1 || fail "sweep: status $?"
for want in "ladder: 31 of 31 rows won" "curtain: 44 of 44 rows won" "special: 22 of 22 rows won"; do
  grep -q "^\[Sweep\] $want, [0-9]* pours, 0 refused" "$work/run.log" || fail "no '$want' with none refused"
done
grep -q "NOT WON" "$work/run.log" && fail "a row was not won"
for choice in board ladder:0-3 ladder:5-2 ladder:1-1116 curtain/3x special/family ladder/layout; do
  "$app" --headless --data-dir "$work/data" --sweep "$choice" >/dev/null 2>&1
  status=$?
  [[ $status -eq 2 ]] || fail "--sweep $choice: status $status, not 2"
done
"$app" --headless --data-dir "$work/data" --sweep ladder:1-2 --autoplay 1 >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--sweep with --autoplay accepted"
finish sweep_cli "$work/run.log"
