#!/usr/bin/env bash
# Usage: autoplay_pet.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# A player at ladder level 20 enters the pet mode from the gameplay screen
# and wins 12 pet levels through their windows, across two sleeps of the dog
# waited out on the virtual clock; the save then holds pet level 13.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
"$app" --headless --data-dir "$work/data" --autoplay-pet 12 --autoplay-from 20 --time 2026-03-01T08:00:00Z \
  >"$work/out.log" 2>&1 || { tail -20 "$work/out.log"; fail "autoplay-pet: status $?"; }
grep -q "12 of 12 pet levels won" "$work/out.log" || fail "not every pet level was won"
[[ $(grep -c "^\[Autoplay\] pet level .* won" "$work/out.log") == 12 ]] || fail "a line a pet level"
[[ $(grep -c "the dog slept" "$work/out.log") == 2 ]] || fail "two sleeps waited out"
"$save" decode "$work/data/AllModInfo" >"$work/save.json" || fail "decode"
python3 - "$work/save.json" <<'PY' || fail "saved pet state"
import json, sys
pet = json.load(open(sys.argv[1]))["ModPetLevel"]
assert list(pet) == ["Tubes", "LevelIndex", "LevelProgress", "WakeUpTime", "IsFirstEnter"], list(pet)
assert pet["LevelIndex"] == 13, pet
assert pet["LevelProgress"] == 2 and pet["IsFirstEnter"] is False, pet
PY
echo "autoplay_pet: ok"
