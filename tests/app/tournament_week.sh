#!/usr/bin/env bash
# Usage: tournament_week.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# A week's tournament on a virtual clock, with the network time from a
# local time service: wins on Wednesday count as stars in the ranking and
# end on the tournament's level-complete window; after Thursday 18:00 the
# tournament button pays the rank's prize once and the next tournament has
# begun; a second tap pays nothing.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
export TZ=UTC
data=$work/data
mkdir -p "$data"
src=${TOVALEN_ASSETS:-$(dirname "$0")/../../assets}

# The assets as shipped, but the time service on this machine.
assets=$work/assets
mkdir -p "$assets/Settings"
for entry in "$src"/*; do [[ $(basename "$entry") == Settings ]] || ln -s "$(realpath "$entry")" "$assets/"; done
for entry in "$src"/Settings/*; do ln -s "$(realpath "$entry")" "$assets/Settings/"; done
rm -f "$assets/Settings/TimeService.json"
python3 - "$work" <<'EOP' &
import http.server, json, sys, threading, os
work = sys.argv[1]
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        now = open(os.path.join(work, "now")).read().strip()
        body = json.dumps({"status": "success", "countryCode": "BD", "currentTime": now}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
srv = http.server.HTTPServer(("127.0.0.1", 0), H)
open(os.path.join(work, "port"), "w").write(str(srv.server_address[1]))
threading.Timer(240, srv.shutdown).start()  # never outlives the test
srv.serve_forever()
EOP
server=$!
trap 'kill $server 2>/dev/null; [[ -n ${KEEP:-} ]] && cp -r "$work" "$KEEP"; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $work/port ]] && break; sleep 0.1; done
printf '{"Address": "http://127.0.0.1:%s", "Key": "", "TimeoutSeconds": 5}' "$(cat "$work/port")" >"$assets/Settings/TimeService.json"

run() {  # run NAME TIME ARGS...: the game at TIME with the service answering TIME
  local name=$1 at=$2
  shift 2
  printf '%s' "$at" >"$work/now"
  "$app" --headless --assets "$assets" --data-dir "$data" --time "$at" "$@" >"$work/$name.log" 2>&1 ||
    fail "$name: status $?"
}
decode() { "$save" decode "$data/AllModInfo" >"$work/$1.json" 2>&1 || fail "$1: the save does not decode"; }

# Past the unlock level, a name chosen: the tournament Tuesday 18:00 to Thursday 18:00.
# No daily calendar in the way of the taps: its refresh is years ahead; the
# pet has been met.
printf '%s' '{"ModSystem":{"DailyGapTime":1893455999},"ModDailyReward":{"CurrentIndex":1,"IsTodayGet":true,"HasDailyShow":true},"ModLevel":{"UnlockedLevel":30,"NowLevel":30,"MaxLevel":29},"ModPetLevel":{"IsFirstEnter":false},"ModStarTournament":{"MyNickname":"Maya","HasChangeNickname":true,"HasShow":true,"TopRewards":[7002,1,6002,1,8002,1],"DoubleStarLevel":0}}' \
  | "$save" encode >"$data/AllModInfo" || fail "encode"

# Wednesday: three wins.
run wins 2026-03-04T10:00:00+00:00 --autoplay 3 --autoplay-from 30
decode wins
grep -q "GameWinTournament" "$work/wins.log" || fail "no tournament level-complete window after the wins"
stars=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["ModStarTournament"].get("MyStar", 0))' "$work/wins.json")
((stars >= 3)) || fail "the wins gave $stars stars"

# The ranking shows them.
board=UIRoot/Bottom/Window_Game/Content/Top/BtnStarTournament
cat >"$work/rank.txt" <<EOS
wait 12
tap-node $board
wait 3
quit
EOS
run rank 2026-03-04T12:00:00+00:00 --script "$work/rank.txt" --ui-dump "$work/rank.dump.json"
python3 - "$work/rank.dump.json" "$stars" <<'EOP' || fail "the ranking does not show the player's stars"
import json, sys
doc = json.load(open(sys.argv[1]))
def walk(n):
    yield n
    for c in n.get("children", []):
        yield from walk(c)
cells = [n for root in doc["nodes"] for n in walk(root)
         if n["path"].startswith("UIRoot/Bottom/Window_StarTournament/") and n["name"] == "Item_TournamentPlayer"]
assert len(cells) == 50, len(cells)
text = lambda cell, name: next(c.get("text") for c in cell["children"] if c["name"] == name)
mine = [c for c in cells if text(c, "Name") == "Maya"]
assert len(mine) == 1, [text(c, "Name") for c in cells]
assert text(mine[0], "Star") == sys.argv[2], (text(mine[0], "Star"), sys.argv[2])
EOP

# Friday morning: the tournament is over; the button pays the prize.
decode before
cat >"$work/claim.txt" <<EOS
wait 12
tap-node $board
wait 3
tap-node UIRoot/Bottom/Window_AwardShow/Content
wait 2
quit
EOS
run claim 2026-03-06T09:00:00+00:00 --script "$work/claim.txt" --ui-dump "$work/claim.dump.json"
decode after
# A second tap the same morning: the new tournament has no stars; its introduction opens, nothing is paid.
cat >"$work/again.txt" <<EOS
wait 12
tap-node $board
wait 3
quit
EOS
run again 2026-03-06T09:05:00+00:00 --script "$work/again.txt" --ui-dump "$work/again.dump.json"
decode again
python3 - "$work" "$(dirname "$0")/../../data/TournamentRewardData.jsonl" <<'EOP' || fail "the prize"
import json, sys
work, table = sys.argv[1], sys.argv[2]
before, after, again = (json.load(open(f"{work}/{n}.json")) for n in ("before", "after", "again"))
t = after["ModStarTournament"]
assert "MyStar" not in t, t
assert t["PaidStartTime"] == 1772560800, t          # Tuesday 18:00
assert t["StartTime"] == 1772733600, t              # Thursday 18:00: the tournament running now
def held(doc, item):
    return doc["ModBag"].get(str(item), {}).get("Amount", 0)
gained = {int(i): held(after, i) - held(before, i) for i in after["ModBag"] if held(after, i) != held(before, i)}
# The prize of one rank: a top skin (and a top-3 finish counted), or one row of the table.
top = before["ModStarTournament"]["TopRewards"]
skins = {top[0]: 1, top[2]: 1, top[4]: 1}
rows = [json.loads(l) for l in open(table) if l.startswith("{")]
prizes = [dict(zip(r["Rewards"][::2], r["Rewards"][1::2])) for r in rows]
if len(gained) == 1 and next(iter(gained)) in skins:
    assert gained == {next(iter(gained)): 1} and t.get("TopTimes") == 1, (gained, t)
else:
    assert gained in prizes, gained
for item in after["ModBag"]:
    assert held(again, item) == held(after, item), item
assert "MyStar" not in again["ModStarTournament"]
names = [w["name"] for w in json.load(open(f"{work}/again.dump.json"))["windows"]]
assert "Window_StarTournament_Tip" in names, names
EOP
grep -hE '^error: ' "$work"/*.log && fail "the runs logged errors"
finish "tournament week" "$work/wins.log" "$work/rank.log" "$work/claim.log"
