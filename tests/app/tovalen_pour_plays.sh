#!/usr/bin/env bash
# Usage: tovalen_pour_plays.sh PATH/TO/tovalen-pour
# The game as a player meets it, headless: the start window loads with a
# moving bar, the gameplay screen opens on level 1 with the tutorial hand,
# and two taps on the tubes win it (the level-complete window opens); the
# tube the pour completes vibrates.
app=$1
source "$(dirname "$0")/harness.sh"
board=UIRoot/Bottom/Window_Game/Content/Board/Main
cat >"$work/play.txt" <<SCRIPT
wait 1
screenshot $work/loading.png
# The splash time, then the first entry's interstitial (closed by itself headless after 3 s).
wait 12
tap-node $board/1
wait 0.3
tap-node $board/0
wait 4
SCRIPT
"$app" --headless --data-dir "$work/data" --script "$work/play.txt" --ui-dump "$work/ui.json" >"$work/run.log" 2>&1 ||
  fail "run: status $?"
[[ -s $work/loading.png ]] || fail "no screenshot while loading"
PYTHONPATH="$(dirname "$0")" python3 - "$work/ui.json" <<'PY' || fail "ui dump"
import sys
from uidump import load
names, nodes = load(sys.argv[1])
assert "Window_Game" in names, names
assert "Window_Start" not in names, names
title = nodes["UIRoot/Bottom/Window_Game/Content/Top/Level/Text"]
assert title.get("text") == "LEVEL 1" and title["active"], title
# The win of level 1 opened a level-complete window, which hides the board
# until the next level.
assert any(w in names for w in ("Window_Reward", "Window_GameWin", "Window_GameWinTournament")), names
assert not title["visible"], title
PY
grep -q "client ready after \([0-9]\+\) of \1 start-up steps" "$work/run.log" || fail "the client did not finish starting"
# The pour completed a tube, which vibrates (the desktop SDK logs the call);
# taps on tubes are not buttons, so that is the only one.
[[ $(grep -c '"call":"vibrator"' "$work/data/sdk-log.jsonl") == 1 ]] || fail "the completed tube did not vibrate once"
finish tovalen_pour_plays "$work/run.log"
