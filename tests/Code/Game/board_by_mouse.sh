#!/usr/bin/env bash
# Usage: board_by_mouse.sh PATH/TO/tovalen-pour
# Level 1 in a real X11 window (Xvfb), played by two mouse clicks through
# xdotool: the pour must win the level (the game's win opens its window).
# Real time, so it waits a few seconds. Skips (77) without Xvfb or xdotool.
set -u
app=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skip: no Xvfb or xdotool"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "skip: Xvfb did not start"; exit 77; }
export DISPLAY=:$(cat "$work/display")

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 20 "$app" --board 1 --data-dir "$work/data" >"$work/run.log" 2>&1 &
run=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Tovalen" 2>/dev/null | tail -1)
  [[ -n $window ]] && grep -q "\[App\] window" "$work/run.log" && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no window"; cat "$work/run.log"; exit 1; }
sleep 1
# 540x960 window: the canvas at half size. Level 1's tubes stand at canvas
# (640, 1000) and (440, 1000): tap the short one, then the tall one.
xdotool mousemove --window "$window" 320 500 click 1
sleep 0.5
xdotool mousemove --window "$window" 220 500 click 1
for _ in $(seq 80); do grep -q "\[Board\] window" "$work/run.log" && break; sleep 0.1; done
kill $run 2>/dev/null; wait $run 2>/dev/null
grep -q "\[Board\] window 100[35] opens" "$work/run.log" || { echo "FAIL: the level was not won"; cat "$work/run.log"; exit 1; }
echo "level 1 won by mouse"
