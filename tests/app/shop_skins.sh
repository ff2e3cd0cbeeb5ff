#!/usr/bin/env bash
# Usage: shop_skins.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# The skin shop as a player uses it, headless: the bag button on the
# gameplay screen opens the shop on the ball skins, owned below, the one in
# use marked. A player with coins buys a ball theme and a bottle style,
# applies both and quits; the saved "ModTheme" holds them, and the next
# start draws the board with them and shows them in use in the shop.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
data=$work/data
mkdir -p "$data"
printf '%s' '{"ModBag":{"1001":{"Amount":5000}}}' | "$save" encode >"$data/AllModInfo" || fail "encode"
content=UIRoot/Bottom/Window_Shop/Content
sale=$content/ScrollRect/Viewport/Content/Sale
# The splash, then the first entry's interstitial (closed by itself headless after 3 s).
cat >"$work/buy.txt" <<SCRIPT
wait 13
tap-node UIRoot/Bottom/Window_Game/Content/Bottom/BtnShop
wait 1
tap-node $sale/Left/7002/BtnUnlock
wait 1
tap-node UIRoot/Bottom/Window_Apply/Content/BtnApply
wait 1
tap-node $content/Top/ToggleGroup/TogBottle
wait 0.5
tap-node $sale/Left/8002/BtnUnlock
wait 1
tap-node UIRoot/Bottom/Window_Apply/Content/BtnApply
wait 1
tap-node $content/Top/BtnBack
wait 1
quit
SCRIPT
cat >"$work/look.txt" <<SCRIPT
wait 13
tap-node UIRoot/Bottom/Window_Game/Content/Bottom/BtnShop
wait 1
SCRIPT
"$app" --headless --data-dir "$data" --script "$work/buy.txt" >"$work/run1.log" 2>&1 || fail "buying run: status $?"
"$save" decode "$data/AllModInfo" >"$work/save.json" 2>"$work/save.err" || fail "save: $(cat "$work/save.err")"
python3 - "$work/save.json" <<'PY' || fail "saved skins"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["ModTheme"] == {"CurrentWallPaper": 1, "CurrentBall": 2, "CurrentBottle": 2}, doc["ModTheme"]
bag = doc["ModBag"]
assert bag["7002"]["Amount"] == 1 and bag["8002"]["Amount"] == 1, (bag.get("7002"), bag.get("8002"))
PY

"$app" --headless --data-dir "$data" --script "$work/look.txt" --ui-dump "$work/ui.json" >"$work/run2.log" 2>&1 ||
  fail "second run: status $?"
PYTHONPATH="$(dirname "$0")" python3 - "$work/ui.json" <<'PY' || fail "the shop after the restart"
import sys
from uidump import load
names, nodes = load(sys.argv[1])
assert "Window_Shop" in names, names
lists = "UIRoot/Bottom/Window_Shop/Content/ScrollRect/Viewport/Content/"
# Ball skins: 7001 and 7002 owned (left, right), the rest for sale in turn.
want = {"Own/Left/7001": False, "Own/Right/7002": True, "Sale/Left/7003": False, "Sale/Right/7004": False,
        "Sale/Left/7005": False, "Sale/Right/7006": False}
for cell, in_use in want.items():
    node = nodes.get(lists + cell)
    assert node is not None, cell
    assert nodes[lists + cell + "/InUse"]["active"] == in_use, cell
    owned = cell.startswith("Own")
    assert nodes[lists + cell + "/BtnUnlock/Content"]["active"] != owned, cell
assert nodes[lists + "Sale/Right/7006/Vip"]["active"], "the store skin's badge"
# The board under the shop is drawn in the bought bottle style.
fronts = [n for p, n in nodes.items() if p.startswith("UIRoot/Bottom/Window_Game/Content/Board/Main/") and p.endswith("/Front")]
assert fronts, "no tubes"
assert all(n.get("sprite") == "Cup_2_Front" for n in fronts), [n.get("sprite") for n in fronts][:3]
PY
finish shop_skins "$work/run1.log" "$work/run2.log"
