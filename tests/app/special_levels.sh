#!/usr/bin/env bash
# A new player's thirty ladder levels by --autoplay: every special level
# offered on the way (from the unlock level on, after every fourth ladder win)
# is taken and won through the windows, and the saved game shows the ladder
# at 31 with the special levels counted apart from it.
bin="$1"
save="$2"
source "$(dirname "$0")/harness.sh"

out="$("$bin" --headless --data-dir "$work/data" --autoplay 30 2>"$work/err")" || fail "autoplay 30: $(tail -3 "$work/err")"
echo "$out" >"$work/out"
echo "$out" | grep -q '^\[Autoplay\] 30 of 30 levels won (ladder 1 -> 31)' || fail "summary: $(grep 'levels won' "$work/out")"
specials=$(grep -c '^\[Autoplay\] special level [0-9]* won in [0-9]* pours$' "$work/out")
ladder=$(grep -c '^\[Autoplay\] ladder level [0-9]* won in [0-9]* pours$' "$work/out")
((ladder == 30)) || fail "$ladder ladder lines"
((specials >= 3)) || fail "only $specials special levels"
# The first offer follows the win that brings the ladder to 12.
first=$(grep -n 'special level 1 won' "$work/out" | cut -d: -f1)
prev=$(sed -n "$((first - 1))p" "$work/out")
[[ "$prev" == "[Autoplay] ladder level 11 won in "* ]] || fail "first special level after: $prev"

"$save" decode "$work/data/AllModInfo" >"$work/save.json" 2>/dev/null || fail "decode"
python3 - "$work/save.json" "$specials" <<'PY' || fail "saved game"
import json, sys
d = json.load(open(sys.argv[1]))
won = int(sys.argv[2])
s = d["ModSpecialLevel"]
assert list(s) == ["NowLevel", "GapLevel", "Level3Index", "Level4Index", "LayoutIndex"], list(s)
assert s["NowLevel"] >= 3 and s["NowLevel"] == won + 1, s
# Numbers 3, 6, ... play the second family, the others the first.
assert s["Level4Index"] - 1 == won // 3 and s["Level3Index"] - 1 == won - won // 3, s
assert d["ModLevel"]["UnlockedLevel"] == 31, d["ModLevel"]
assert d["ModGame"]["IsSpecial"] is False, d["ModGame"]
PY
finish special_levels "$work/out" "$work/err"
