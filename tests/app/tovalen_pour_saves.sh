#!/usr/bin/env bash
# Usage: tovalen_pour_saves.sh PATH/TO/tovalen-pour PATH/TO/tovalen-save
# A headless run boots the client through every stage and leaves the save
# and its backup, both sealed and readable by the save tool; a damaged save
# on the next start is set aside and replaced from the backup without losing
# an entry, and so is a save that is gone. The clean launch logs no error or
# warning line.
set -u
app=$1
save=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
data=$work/data
failed=0
fail() {
  failed=$((failed + 1))
  echo "FAIL $*"
}

# Backup written 5 s after the pause's save (at 10 s); the quit saves again.
printf 'wait 10\npause\nresume\nwait 7\nquit\n' >"$work/session.txt"
"$app" --headless --data-dir "$data" --script "$work/session.txt" >"$work/run1.log" 2>&1 || fail "first run: status $?"
# Ready is reported after the end stage, with every step of every stage counted.
ready='client ready after \([0-9]\+\) of \1 start-up steps'
grep -q "$ready" "$work/run1.log" || fail "first run: not ready after all start-up steps"
for f in AllModInfo AllModInfo_BackUp; do
  [[ -s $data/$f ]] || { fail "no $f"; continue; }
  [[ $(head -c5 "$data/$f") == "TPS2:" ]] || fail "$f is not sealed"
  "$save" decode "$data/$f" >"$work/$f.json" 2>"$work/$f.err" || fail "$f does not decode: $(cat "$work/$f.err")"
  [[ $(head -c1 "$work/$f.json") == "{" ]] || fail "$f is not a JSON object"
  for entry in '"ModConfig":{' '"ModSystem":{'; do
    grep -qF -- "$entry" "$work/$f.json" || fail "$f has no $entry entry"
  done
done
ls "$data" | grep -q '\.tmp$' && fail "a temporary file was left behind"
grep -qiE "no table (database|access)" "$work/run1.log" && fail "the data tables were not found"
# A clean first launch with a pause is all expected states: no fault, nothing worked around.
grep -E '^(error|warning): ' "$work/run1.log" && fail "a clean first launch logged the lines above"

# Give the backup an entry of its own, then damage the primary file.
doc=$(cat "$work/AllModInfo_BackUp.json")
entry='"ModTestEntry":{"Kept":37}'  # no module owns it, so only the archive can keep it
if [[ $doc == "{}" ]]; then doc="{$entry}"; else doc="{$entry,${doc#\{}"; fi
printf '%s' "$doc" | "$save" encode >"$data/AllModInfo_BackUp" || fail "encode"
head -c 20 "$data/AllModInfo" >"$work/torn" && cp "$work/torn" "$data/AllModInfo"

printf 'frames 90\nquit\n' >"$work/again.txt"  # start-up loads a window a frame
"$app" --headless --data-dir "$data" --script "$work/again.txt" >"$work/run2.log" 2>&1 || fail "second run: status $?"
grep -q "$ready" "$work/run2.log" || fail "second run did not boot"
grep -qF "loading the backup" "$work/run2.log" || fail "second run did not turn to the backup"
"$save" decode "$data/AllModInfo" >"$work/after.json" 2>&1 || fail "the new save does not decode"
grep -qF "$entry" "$work/after.json" || fail "the backup's entry is lost: $(cat "$work/after.json")"
# Every top-level entry of the backup is in the new save.
for key in $(grep -o '"Mod[A-Za-z]*":' <<<"$doc" | sort -u); do
  grep -qF -- "$key" "$work/after.json" || fail "entry $key lost"
done
cmp -s "$work/torn" "$data/AllModInfo.damaged" || fail "the torn file was not kept aside"

# A save that is gone: the backup, not a new player.
rm "$data/AllModInfo"
"$app" --headless --data-dir "$data" --script "$work/again.txt" >"$work/run3.log" 2>&1 || fail "third run: status $?"
"$save" decode "$data/AllModInfo" >"$work/after3.json" 2>&1 || fail "the save after a lost one does not decode"
grep -qF "$entry" "$work/after3.json" || fail "a lost save started a new player: $(cat "$work/after3.json")"

if ((failed)); then
  echo "--- first run"; tail -20 "$work/run1.log"; echo "--- second run"; tail -20 "$work/run2.log"
  echo "--- third run"; tail -20 "$work/run3.log"
  exit 1
fi
echo "tovalen_pour_saves: all passed"
