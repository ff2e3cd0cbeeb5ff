#!/usr/bin/env bash
# Usage: daily_reward.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# A player past the unlock level who took day 1 today plays on across
# midnight: nothing is offered before it; after it the next restart opens
# the calendar on day 2 once, the plain claim pays day 2's gift into the
# bag, and a second restart the same day offers nothing.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
data=$work/data
mkdir -p "$data"

# 2026-03-01 23:59:59 UTC: the last daily refresh was on 1 March.
printf '%s' '{"ModLevel":{"UnlockedLevel":6},"ModSystem":{"DailyGapTime":1772409599},"ModDailyReward":{"CurrentIndex":1,"IsTodayGet":true,"HasDailyShow":true}}' \
  | "$save" encode >"$data/AllModInfo" || fail "encode"
board=UIRoot/Bottom/Window_Game/Content/Board/Main
restart=UIRoot/Bottom/Window_Game/Content/Bottom/BottomBtn/BtnRefresh
# A restart needs a pour made: two tries at a pour into an empty tube.
pours="tap-node $board/0
tap-node $board/3
wait 2
tap-node $board/1
tap-node $board/4
wait 2"
window_names() {
  python3 -c 'import json, sys; print(" ".join(w["name"] for w in json.load(open(sys.argv[1]))["windows"]))' "$1"
}
# Before midnight: a restart offers nothing (the calendar was shown today).
cat >"$work/a.txt" <<EOS
wait 12
$pours
tap-node $restart
wait 2
quit
EOS
"$app" --headless --data-dir "$data" --time 2026-03-01T23:59:30Z --script "$work/a.txt" --ui-dump "$work/a.json" \
  >"$work/a.log" 2>&1 || fail "run before midnight: status $?"
[[ $(window_names "$work/a.json") == *Window_DailyReward* ]] && fail "offered before midnight"

# Across midnight: the restart after it offers day 2; claim it, close, and
# a further restart the same day offers nothing.
cat >"$work/b.txt" <<EOS
wait 12
wait 15
$pours
tap-node $restart
wait 2
screenshot $work/offered.png
tap-node UIRoot/Bottom/Window_DailyReward/Content/Ads/BtnGet
wait 2
tap-node UIRoot/Bottom/Window_AwardShow/Content
wait 2
tap-node UIRoot/Bottom/Window_DailyReward/Content/Top/BtnClose
wait 2
$pours
tap-node $restart
wait 2
quit
EOS
"$app" --headless --data-dir "$data" --time 2026-03-01T23:59:40Z --script "$work/b.txt" --ui-dump "$work/b.json" \
  >"$work/b.log" 2>&1 || fail "run across midnight: status $? (a tap found no node)"
[[ $(window_names "$work/b.json") == *Window_DailyReward* ]] && fail "offered a second time the same day"
grep -hE '^(error|warning): ' "$work/a.log" "$work/b.log" && fail "the runs logged the lines above"
"$save" decode "$data/AllModInfo" >"$work/after.json" 2>&1 || fail "the save does not decode"
python3 - "$work/after.json" <<'EOP' || fail "state after the claim"
import json, sys
doc = json.load(open(sys.argv[1]))
daily = doc["ModDailyReward"]
assert daily == {"CurrentIndex": 2, "IsTodayGet": True, "HasDailyShow": True}, daily
bag = doc["ModBag"]
# A new player's 100 coins and 3 Undo, plus day 2: 50 coins and 1 Undo.
assert bag["1001"]["Amount"] == 150, bag["1001"]
assert bag["3002"]["Amount"] == 4, bag["3002"]
EOP
[[ -s $work/offered.png ]] || fail "no screenshot of the offer"
if ((failed)); then
  grep -hiE "s.txt|fail|error" "$work/a.log" "$work/b.log" | head -40
  exit 1
fi
echo "daily reward across midnight: ok"
