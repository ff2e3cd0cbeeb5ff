#!/usr/bin/env bash
# Usage: play_by_mouse.sh PATH/TO/tovalen-pour
# The game in a real X11 window on Xvfb, in real time: it loads, shows
# level 1, and two mouse clicks on the tubes win it; Escape quits and the UI
# dump at exit lists the level-complete window. Skips without Xvfb or xdotool.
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

# No interstitial at the first entry: in a window it waits for a click on its close button.
printf '{"ads": {"interReady": false}}' >"$work/sdk.json"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 40 "$app" --data-dir "$work/data" --sdk-config "$work/sdk.json" --ui-dump "$work/ui.json" >"$work/run.log" 2>&1 &
run=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Tovalen" 2>/dev/null | tail -1)
  [[ -n $window ]] && grep -q "\[App\] window" "$work/run.log" && break
  sleep 0.1
done
[[ -n $window ]] || { echo "FAIL: no window"; cat "$work/run.log"; exit 1; }
# Loading, then the splash time (8 s from the start of loading without an advert).
for _ in $(seq 200); do grep -q "client ready" "$work/run.log" && break; sleep 0.1; done
sleep 9
# Level 1's tubes at canvas (640, 1000) and (440, 1000); the window is 540x960.
xdotool mousemove --window "$window" 320 500 click 1
sleep 0.5
xdotool mousemove --window "$window" 220 500 click 1
sleep 4
xdotool key --window "$window" Escape
wait $run 2>/dev/null
grep -q '"Window_Game"' "$work/ui.json" 2>/dev/null || { echo "FAIL: no gameplay screen"; tail -20 "$work/run.log"; exit 1; }
grep -qE '"Window_(Reward|GameWin|GameWinTournament)"' "$work/ui.json" || { echo "FAIL: the level was not won"; exit 1; }
echo "level 1 won by mouse"
