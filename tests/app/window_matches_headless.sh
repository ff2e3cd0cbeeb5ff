#!/usr/bin/env bash
# Usage: window_matches_headless.sh PATH/TO/tovalen-pour
# The showcase in a real X11 window (on Xvfb, GLES2) and headless (off-screen,
# software) must give the same picture, within the small edge and filtering
# differences between the two rasterisers. Skips (77) without Xvfb or
# ImageMagick.
set -u
app=$1
command -v Xvfb >/dev/null && command -v compare >/dev/null || { echo "skip: no Xvfb or ImageMagick"; exit 77; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "skip: Xvfb did not start"; exit 77; }

# In sanitizer builds the X11/GLX stack's leaks are reported from modules
# already unloaded at exit, which no suppression can name: leak checking is
# off for this one run (the in-process tests keep it, with their pinning
# suppressions); address and UB checks stay on.
DISPLAY=:$(cat "$work/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$app" --showcase --frames 3 --data-dir "$work/data" --screenshot "$work/window.png" >"$work/window.log" 2>&1 ||
  { echo "FAIL window run:"; cat "$work/window.log"; exit 1; }
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$app" --headless --showcase --frames 3 --data-dir "$work/data" --screenshot "$work/headless.png" >"$work/headless.log" 2>&1 ||
  { echo "FAIL headless run:"; cat "$work/headless.log"; exit 1; }
grep -q "renderer opengles2" "$work/window.log" || echo "note: the window did not use GLES2: $(cat "$work/window.log")"

# Pixels that differ by more than 5%; 540x960 = 518400 in all.
differ=$(compare -metric AE -fuzz 5% "$work/window.png" "$work/headless.png" null: 2>&1)
echo "window vs headless: $differ of 518400 pixels differ"
[[ $differ =~ ^[0-9]+$ ]] && ((differ < 5184)) || { echo "FAIL: more than 1% of the picture differs"; exit 1; }
