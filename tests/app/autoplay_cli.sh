#!/usr/bin/env bash
# tovalen-pour --autoplay from the command line: three levels headless, the
# ladder moves, both level-complete windows are met and pictured, and the run
# ends with its screenshot and UI dump; a second run carries the saved ladder
# on to level 13 with every coin paid; a third starts a new player at level 300.
set -euo pipefail
bin="$1"
save="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

out="$("$bin" --headless --data-dir "$dir/data" --autoplay 3 --screenshot "$dir/shots/last.png" \
  --ui-dump "$dir/dump.json" 2>"$dir/err")" || { echo "autoplay failed"; cat "$dir/err"; echo "$out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] ladder level 1 won in ' || { echo "no level line: $out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] 3 of 3 levels won (ladder 1 -> 4); windows: Window_Reward, Window_GameWin$' \
  || { echo "wrong summary: $out"; exit 1; }
for f in shots/last.png shots/autoplay-Window_Reward.png shots/autoplay-Window_GameWin.png dump.json; do
  [[ -s "$dir/$f" ]] || { echo "missing $f"; exit 1; }
done
# A second run goes on from the saved ladder to level 13: twelve levels in
# all, and every coin accounted for.
coins() {
  "$save" decode "$dir/data/AllModInfo" 2>/dev/null | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(d["ModBag"]["1001"]["Amount"], d.get("ModStarReward", {}).get("RewardCount", 0), d["ModLevel"]["UnlockedLevel"],
      d.get("ModSpecialLevel", {}).get("NowLevel", 1) - 1)'
}
read -r coins1 chests1 level1 specials1 < <(coins)
[[ "$level1" == 4 && "$coins1" == 175 ]] || { echo "after three levels: level $level1, $coins1 coins (want 4, 175)"; exit 1; }
out="$("$bin" --headless --data-dir "$dir/data" --autoplay 9 --screenshot "$dir/end/board.png" \
  --ui-dump "$dir/end.json" 2>"$dir/err")" || { echo "resumed autoplay failed"; cat "$dir/err"; echo "$out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] 9 of 9 levels won (ladder 4 -> 13)' || { echo "wrong resumed summary: $out"; exit 1; }
if echo "$out" | grep -q 'did not take'; then echo "the board refused taps: $out"; exit 1; fi
read -r coins2 chests2 level2 specials2 < <(coins)
# Levels 5, 8 and 11 are hidden-layer levels (30 coins), the other six pay
# 25; each chest that opened paid 100; the daily calendar, unlocked at
# level 5, opens once and its closing takes day 1's 50 coins; the special
# level offered once the ladder reaches 12 is played and pays 50.
want=$((coins1 + 6 * 25 + 3 * 30 + 100 * (chests2 - chests1) + 50 + 50 * (specials2 - specials1)))
(( specials2 - specials1 == 1 )) || { echo "special levels won: $((specials2 - specials1)) (want 1)"; exit 1; }
[[ "$level2" == 13 && "$coins2" == "$want" ]] || { echo "after twelve levels: level $level2, $coins2 coins (want 13, $want)"; exit 1; }
(( chests2 > chests1 )) || { echo "no chest opened in twelve levels"; exit 1; }
[[ -s "$dir/end/board.png" ]] || { echo "no board screenshot"; exit 1; }
PYTHONPATH="$(dirname "$0")" python3 - "$dir/end.json" <<'PY' || { echo "end dump"; exit 1; }
import sys
from uidump import load
names, nodes = load(sys.argv[1])
assert "Window_Game" in names, names
title = nodes["UIRoot/Bottom/Window_Game/Content/Top/Level/Text"]
assert title.get("text") == "LEVEL 13", title
# The board is on screen, not only in the model.
assert title["visible"], title
assert nodes["UIRoot/Bottom/Window_Game/Content/Board"]["visible"]
PY
# A new player can start anywhere on the ladder: three curtain levels from 300.
out="$("$bin" --headless --data-dir "$dir/from" --autoplay 3 --autoplay-from 300 --ui-dump "$dir/from.json" \
  2>"$dir/err")" || { echo "autoplay from 300 failed"; cat "$dir/err"; echo "$out"; exit 1; }
echo "$out" | grep -q '^\[Autoplay\] 3 of 3 levels won (ladder 300 -> 303)' || { echo "wrong summary from 300: $out"; exit 1; }
echo "$out" | grep -Eq '^\[Autoplay\] 3 levels, [0-9]+ pours, [0-9.]+ s wall, [0-9]+ frames \([0-9]+ a level\), 0 pictures painted, peak memory [0-9.]+ MiB$' \
  || { echo "no run figures: $out"; exit 1; }
PYTHONPATH="$(dirname "$0")" python3 - "$dir/from.json" <<'PY' || { echo "dump from 300"; exit 1; }
import sys
from uidump import load
names, nodes = load(sys.argv[1])
assert nodes["UIRoot/Bottom/Window_Game/Content/Top/Level/Text"].get("text") == "LEVEL 303", names
PY
# Bad counts and levels are refused.
if "$bin" --headless --autoplay 0 >/dev/null 2>&1; then echo "--autoplay 0 accepted"; exit 1; fi
for from in 0 1116 x; do
  if "$bin" --headless --autoplay 1 --autoplay-from "$from" >/dev/null 2>&1; then echo "--autoplay-from $from accepted"; exit 1; fi
done
echo ok
