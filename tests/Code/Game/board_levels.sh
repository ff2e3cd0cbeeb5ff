#!/usr/bin/env bash
# Usage: board_levels.sh PATH/TO/tovalen-pour SCRIPT
# Levels 1 and 2 played headless through scripted taps on the tube views:
# both must be won, and the mid-pour screenshot written.
set -u
app=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
SDL_AUDIODRIVER=dummy "$app" --headless --board 1 --data-dir "$work/data" --script "$script" >run.log 2>&1 ||
  { echo "FAIL run:"; cat run.log; exit 1; }
wins=$(grep -c "\[Board\] window 100[35] opens" run.log)
[[ $wins -eq 2 ]] || { echo "FAIL: $wins levels won, not 2"; cat run.log; exit 1; }
[[ -s mid_pour.png ]] || { echo "FAIL: no mid-pour screenshot"; exit 1; }
echo "levels 1 and 2 won"
