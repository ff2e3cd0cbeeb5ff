#!/usr/bin/env bash
# Usage: layout_check.sh PATH/TO/tovalen-pour
# Every board the game deals (ladder, curtain rows, special rows, pet levels)
# laid out on the gameplay screen at 9:16, 9:20 and 3:4: no tube, resting or
# lifted, meets a HUD widget, the banner's strip or the screen's edge.
app=$1
source "$(dirname "$0")/harness.sh"
"$app" --headless --data-dir "$work/data" --layout-check >"$work/run.log" 2>&1 || fail "layout check: status $?"
for kind in "ladder: 1115" curtain special pet; do
  grep -q "^\[LayoutCheck\] $kind.*boards; 9:16 0 overlap 9:20 0 overlap 3:4 0 overlap" "$work/run.log" \
    || fail "no clean '$kind' line"
done
grep -q "^\[LayoutCheck\] [0-9]* boards at 3 shapes .*, 0 with an overlap" "$work/run.log" || fail "no clean summary"
"$app" --headless --data-dir "$work/data" --layout-check --sweep ladder:1-2 >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--layout-check with --sweep accepted"
finish layout_check "$work/run.log"
