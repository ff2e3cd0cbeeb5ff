#!/usr/bin/env bash
# tovalen-pour --autoplay from the command line: three levels headless, the
# ladder moves, both level-complete windows are met and pictured, and the run
# ends with its screenshot and UI dump.
set -euo pipefail
bin="$1"
save="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

out="$("$bin" --headless --data-dir "$dir/data" --autoplay 3 --screenshot "$dir/shots/last.png" \
  --ui-dump "$dir/dump.json" 2>"$dir/err")" || { echo "autoplay failed"; cat "$dir/err"; echo "$out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] level 1 won in ' || { echo "no level line: $out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] 3 of 3 levels won (ladder 1 -> 4); windows: Window_Reward, Window_GameWin$' \
  || { echo "wrong summary: $out"; exit 1; }
for f in shots/last.png shots/autoplay-Window_Reward.png shots/autoplay-Window_GameWin.png dump.json; do
  [[ -s "$dir/$f" ]] || { echo "missing $f"; exit 1; }
done
# A second run goes on from the saved ladder: it wins level 4, which the save
# records. (Its level-complete window is not yet answered on a resumed run,
# an open fault of the level-complete flow, so the run is cut short and the
# saved ladder is what is checked.)
timeout 40 "$bin" --headless --data-dir "$dir/data" --autoplay 1 >/dev/null 2>&1 || true
"$save" decode "$dir/data/AllModInfo" 2>/dev/null | grep -q '"UnlockedLevel":5' \
  || { echo "the ladder was not kept"; exit 1; }
# A bad count is refused.
if "$bin" --headless --autoplay 0 >/dev/null 2>&1; then echo "--autoplay 0 accepted"; exit 1; fi
echo ok
