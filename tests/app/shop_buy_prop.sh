#!/usr/bin/env bash
# Usage: shop_buy_prop.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# Out of Undos, the gameplay screen's Undo shows its "+": a tap opens the
# refill window (the UI dump shows it with its price and free pack), Buy pays
# 250 coins for 3 Undos. Then a new device: the store's ledger holds a
# monthly remove-ads subscription; the main screen's restore removes ads, and
# they stay removed after a restart. Last, the autoplay of a paying player.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
data=$work/data
mkdir -p "$data"

printf '%s' '{"ModBag":{"1001":{"Amount":500},"3002":{"Amount":0}}}' | "$save" encode >"$data/AllModInfo" || fail "encode"
game=UIRoot/Bottom/Window_Game/Content
buy=UIRoot/Bottom/Window_BuyProp/Content
cat >"$work/a.txt" <<EOS
wait 12
tap-node $game/Bottom/BottomBtn/BtnUndo
wait 2
screenshot $work/buyprop.png
EOS
"$app" --headless --data-dir "$data" --script "$work/a.txt" --ui-dump "$work/a.json" >"$work/a.log" 2>&1 ||
  fail "run a: status $?"
python3 - "$work/a.json" <<'EOP' || fail "the refill window in the dump"
import json, sys
doc = json.load(open(sys.argv[1]))
names = [w["name"] for w in doc["windows"]]
assert "Window_BuyProp" in names, names
def find(node, path):
    for part in path.split("/"):
        node = next((c for c in node.get("children", []) if c["name"] == part), None)
        if node is None:
            return None
    return node
text = json.dumps(doc)
for want in ('"+3"', '"250"', '"Free+3"', '"500"'):
    assert want in text, want
EOP
cat >"$work/b.txt" <<EOS
wait 12
tap-node $game/Bottom/BottomBtn/BtnUndo
wait 2
tap-node $buy/BtnBuy
wait 2
tap-node UIRoot/Bottom/Window_AwardShow/Content
wait 2
quit
EOS
"$app" --headless --data-dir "$data" --script "$work/b.txt" --ui-dump "$work/b.json" >"$work/b.log" 2>&1 ||
  fail "run b: status $?"
"$save" decode "$data/AllModInfo" >"$work/after.json" 2>&1 || fail "the save does not decode"
python3 - "$work/after.json" <<'EOP' || fail "state after the refill"
import json, sys
doc = json.load(open(sys.argv[1]))
bag = doc["ModBag"]
assert bag["1001"]["Amount"] == 250, bag["1001"]
assert bag["3002"]["Amount"] == 3, bag["3002"]
assert doc["ModShop"]["9002"] == {"GetCount": 1}, doc["ModShop"]["9002"]
EOP

# A new device: an empty save, and the ledger of the store account.
fresh=$work/fresh
mkdir -p "$fresh"
cat >"$fresh/purchases.json" <<'EOJ'
{"NextOrder": 2, "Orders": [{"OrderId": "1", "StoreID": "tovalen.noads.monthly", "Type": 2, "Time": 1,
  "Consumed": false, "Acknowledged": true}]}
EOJ
"$app" --headless --data-dir "$fresh" --seconds 15 >"$work/c.log" 2>&1 || fail "run c: status $?"
"$app" --headless --data-dir "$fresh" --seconds 15 >"$work/d.log" 2>&1 || fail "run d: status $?"
"$save" decode "$fresh/AllModInfo" >"$work/fresh.json" 2>&1 || fail "the new save does not decode"
python3 - "$work/fresh.json" <<'EOP' || fail "ads after the restore"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["ModAd"]["IsRemoveAd"] is True, doc["ModAd"]
assert doc["ModShop"]["5002"]["GetCount"] == 1, doc["ModShop"]["5002"]
assert doc["ModBag"]["5001"]["Amount"] == 1, doc["ModBag"]["5001"]
EOP
grep -h 'hideBannerAds\|updateAdsConfig' "$fresh/sdk-log.jsonl" | grep -q 'IsRemoveAds' || fail "the SDK was not told ads are off"
# The autoplay of a player who pays: out of Undos and short of coins, it buys
# coin packs through the store sheet the behaviour file accepts.
buyer=$work/buyer
"$app" --headless --data-dir "$buyer" --autoplay 15 --sdk-config "$(dirname "$0")/../../app/sdk/autoplay-buys.json" \
  >"$work/e.log" 2>&1 || fail "run e: status $?"
grep -Eq '^\[Autoplay\] [0-9]+ Undos used, [1-9][0-9]* refills bought for [0-9]+ coins, [1-9][0-9]* coin packs' "$work/e.log" ||
  fail "the paying autoplay bought nothing"
"$save" decode "$buyer/AllModInfo" >"$work/buyer.json" 2>&1 || fail "the buyer's save does not decode"
python3 - "$work/buyer.json" "$buyer/purchases.json" <<'EOP' || fail "the buyer's purchases"
import json, sys
doc = json.load(open(sys.argv[1]))
ledger = json.load(open(sys.argv[2]))
packs = [o for o in ledger["Orders"] if o["StoreID"] == "tovalen.coins.600"]
assert packs and all(o["Consumed"] for o in packs), ledger
assert doc["ModShop"]["1001"]["GetCount"] == len(packs), doc["ModShop"]["1001"]
assert abs(doc["ModIAP"]["TotalPayAmount"] - 0.99 * len(packs)) < 1e-6, doc["ModIAP"]
assert doc["ModIAP"]["IsFirstIAP"] is False
EOP
grep -hE '^(error|warning): ' "$work"/*.log && fail "the runs logged the lines above"
finish "shop buy prop and restore" "$work/a.log" "$work/b.log" "$work/c.log" "$work/d.log" "$work/e.log"
