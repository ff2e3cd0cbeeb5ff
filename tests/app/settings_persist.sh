#!/usr/bin/env bash
# Usage: settings_persist.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# The settings switches as a player uses them, headless (and the music
# starting during the start-up): the gear opens the
# settings, music and sound are switched off, the game quits. The next start
# reads both muted back (preference store, mixer, switches), the save still
# holds the configuration's switches, and the colour-symbol switch comes back
# on. A preference store with volumes that are not numbers in 0..1 starts
# audible with a warning for each.
app=$1
save=$2
source "$(dirname "$0")/harness.sh"
data=$work/data
gear=UIRoot/Bottom/Window_Game/Content/Bottom/BtnSetting
setting=UIRoot/Bottom/Window_Setting/Content
# The splash, then the first entry's interstitial (closed by itself headless after 3 s).
cat >"$work/switch.txt" <<SCRIPT
wait 13
tap-node $gear
wait 1
tap-node $setting/Music/BtnSwitch
tap-node $setting/Sound/BtnSwitch
tap-node $setting/Symbols/BtnSwitch
wait 0.5
quit
SCRIPT
cat >"$work/look.txt" <<SCRIPT
wait 13
tap-node $gear
wait 1
SCRIPT
"$app" --headless --data-dir "$data" --script "$work/switch.txt" >"$work/run1.log" 2>&1 || fail "switching run: status $?"
# The first track starts with the resources, under the start window's bar.
music=$(grep -n -m1 '^\[AudioManager\] music ' "$work/run1.log" | cut -d: -f1)
ready=$(grep -n -m1 'client ready' "$work/run1.log" | cut -d: -f1)
[[ -n $music && -n $ready && $music -lt $ready ]] || fail "switching run: no music before the client was ready"

"$app" --headless --data-dir "$data" --script "$work/look.txt" --ui-dump "$work/ui.json" >"$work/run2.log" 2>&1 ||
  fail "second run: status $?"
python3 - "$data/prefs.json" <<'PY' || fail "preference store"
import json, sys
prefs = json.load(open(sys.argv[1]))
for key in ("MusicVol", "SfxVol", "VoiceVol"):
    assert float(prefs.get(key, "1")) == 0, (key, prefs)
PY
"$save" decode "$data/AllModInfo" >"$work/save.json" 2>"$work/save.err" || fail "save: $(cat "$work/save.err")"
python3 - "$work/save.json" <<'PY' || fail "save"
import json, sys
config = json.load(open(sys.argv[1]))["ModConfig"]
assert config["IsColorSymbolsOn"] is True, config
assert config["IsVibrationOn"] is True, config
PY
grep -qF "[AudioManager] mixer volumes: music 0, effects 0, voice 0" "$work/run2.log" ||
  fail "second run: the mixer is not silent at start"
PYTHONPATH="$(dirname "$0")" python3 - "$work/ui.json" <<'PY' || fail "switches after the restart"
import sys
from uidump import load
names, nodes = load(sys.argv[1])
assert "Window_Setting" in names, names
base = "UIRoot/Bottom/Window_Setting/Content/"
want = {"Music": False, "Sound": False, "Vibration": True, "Symbols": True}
for row, on in want.items():
    assert nodes[base + row + "/BtnSwitch/On"]["active"] == on, row
    assert nodes[base + row + "/BtnSwitch/Off"]["active"] != on, row
    assert nodes[base + row + "/State"]["text"] == ("On" if on else "Off"), nodes[base + row + "/State"]
PY

# Volumes that are not numbers in 0..1 read as never stored, and say so.
bad=$work/bad
mkdir -p "$bad"
printf '{"MusicVol":"7","SfxVol":"loud","VoiceVol":"-1"}' >"$bad/prefs.json"
printf 'wait 2\nquit\n' >"$work/short.txt"
"$app" --headless --data-dir "$bad" --script "$work/short.txt" >"$work/run3.log" 2>&1 || fail "bad volumes: status $?"
for key in MusicVol SfxVol VoiceVol; do
  grep -q "stored volume $key = .* is not a number in 0..1" "$work/run3.log" || fail "bad volumes: no line for $key"
done
grep -qF "[AudioManager] mixer volumes: music 1, effects 1, voice 1" "$work/run3.log" ||
  fail "bad volumes: the players did not fall back to the default"

finish settings_persist "$work/run2.log"
