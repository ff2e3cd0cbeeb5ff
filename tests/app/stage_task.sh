#!/usr/bin/env bash
# Usage: stage_task.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# A new player plays 30 levels online: the daily challenge unlocks at level
# 9, its tasks are claimed on the level-complete windows and their rewards
# are in the bag. Then a player halfway through the day's stage waits past
# midnight: the stage starts again at its first task with the regular goals.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"

"$app" --headless --data-dir "$work/new" --autoplay 30 --screenshot "$work/shots/last.png" >"$work/auto.log" 2>&1 \
  || fail "autoplay: status $?"
grep -q '^\[Autoplay\] 30 of 30 levels won' "$work/auto.log" || fail "autoplay did not win 30 levels"
[[ -s $work/shots/autoplay-Window_GameWin_StageTask.png || -s $work/shots/autoplay-Window_Reward_StageTask.png ]] \
  || fail "no level-complete picture with the challenge panel"
"$save" decode "$work/new/AllModInfo" >"$work/new.json" 2>&1 || fail "the save does not decode"
undos=$(sed -n 's/^\[Autoplay\] \([0-9]*\) Undos used.*/\1/p' "$work/auto.log")
python3 - "$work/new.json" "${undos:-0}" <<'EOP' || fail "state after 30 levels"
import json, sys
doc = json.load(open(sys.argv[1]))
stage = doc["ModStageTask"]
# The unlock day's easier goals: at least the first three tasks are taken.
assert stage["RewardCount"] >= 3, stage
assert stage["IsFirst"] is True, stage
bag = {k: v["Amount"] for k, v in doc["ModBag"].items()}
# A new player's Undo 3 and Hint 1, plus the second (Undo) and third (Hint)
# tasks; the autoplay takes back a pour a level, so the Undos it used count.
assert bag["3002"] + int(sys.argv[2]) >= 4 and bag["3001"] >= 2, (bag, sys.argv[2])
EOP

# 2026-03-01 23:59:40 UTC, the last refresh on 1 March; two tasks of the
# stage taken on the unlock day, the third under way.
data=$work/old
mkdir -p "$data"
printf '%s' '{"ModLevel":{"UnlockedLevel":20},"ModSystem":{"DailyGapTime":1772409599},"ModDailyReward":{"CurrentIndex":1,"IsTodayGet":true,"HasDailyShow":true},"ModStageTask":{"RewardCount":2,"IsReset":false,"IsFirst":true,"RandomTaskIds":[],"TaskId":1003,"TaskGoal":6,"TaskProgress":3,"TaskReward":[3001,1],"TaskRewardCount":0,"TaskParam":"","UsedTaskId":"1001","SuccessorTask":{},"ShowIntro":true}}' \
  | "$save" encode >"$data/AllModInfo" || fail "encode"
printf 'wait 30\nquit\n' >"$work/m.txt"
"$app" --headless --data-dir "$data" --time 2026-03-01T23:59:40Z --script "$work/m.txt" >"$work/m.log" 2>&1 \
  || fail "run across midnight: status $?"
grep -hE '^(error|warning): ' "$work/m.log" && fail "the run logged the lines above"
"$save" decode "$data/AllModInfo" >"$work/after.json" 2>&1 || fail "the save does not decode"
python3 - "$work/after.json" <<'EOP' || fail "state after midnight"
import json, sys
stage = json.load(open(sys.argv[1]))["ModStageTask"]
assert stage["RewardCount"] == 0 and stage["IsFirst"] is False and stage["IsReset"] is False, stage
assert stage["ShowIntro"] is False and stage["UsedTaskId"] == "", stage
# The first task of the sequence with the task table's goal, from nothing.
assert (stage["TaskId"], stage["TaskGoal"], stage["TaskProgress"], stage["TaskRewardCount"]) == (1001, 3, 0, 0), stage
assert set(stage["SuccessorTask"]) == {"1001", "1002", "1003", "1004", "1006"}, stage
EOP
finish "daily challenge" "$work/auto.log" "$work/m.log"
