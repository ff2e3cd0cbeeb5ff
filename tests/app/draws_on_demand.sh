#!/usr/bin/env bash
# Usage: draws_on_demand.sh PATH/TO/tovalen-pour
# Headless runs paint only the pictures asked for. The same scripted game
# (loading, the first level's pours, the win) run both ways must give the
# same pictures, byte for byte, and the same UI dump: a screenshot right
# after a tap, one mid-pour, one at another size, and the one at exit.
app=$1
source "$(dirname "$0")/harness.sh"
board=UIRoot/Bottom/Window_Game/Content/Board/Main
run() {  # NAME [OPTIONS...]
  local name=$1
  shift
  mkdir -p "$work/$name"
  cat >"$work/$name/play.txt" <<SCRIPT
wait 1
screenshot $work/$name/loading.png
wait 12
tap-node $board/1
screenshot $work/$name/tapped.png
frames 3
screenshot $work/$name/lifted.png
wait 0.3
tap-node $board/0
frames 20
screenshot $work/$name/pouring.png 270x480
wait 4
SCRIPT
  "$app" --headless --time 2027-01-01T10:00:00Z --data-dir "$work/$name/data" --script "$work/$name/play.txt" \
    --screenshot "$work/$name/end.png" --ui-dump "$work/$name/ui.json" "$@" >"$work/$name/run.log" 2>&1 ||
    fail "$name run: status $?"
}
run every --draw-every-frame
run demand
for f in loading tapped lifted pouring end; do
  [[ -s $work/demand/$f.png ]] || { fail "no $f picture"; continue; }
  cmp -s "$work/every/$f.png" "$work/demand/$f.png" || fail "$f: the pictures differ"
done
cmp -s "$work/every/ui.json" "$work/demand/ui.json" || fail "the UI dumps differ"
# Some pictures really differ along the way (the pour moves).
cmp -s "$work/demand/tapped.png" "$work/demand/lifted.png" && fail "the lifted tube did not move"
# The run that paints on demand painted a handful of pictures, not every frame.
painted=$(sed -n 's/.*\] \([0-9]\+\) frames drawn.*/\1/p' "$work/demand/run.log")
[[ -n $painted && $painted -le 10 ]] || fail "painted ${painted:-?} pictures on demand"
finish draws_on_demand "$work"/*/run.log
