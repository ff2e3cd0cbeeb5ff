#!/usr/bin/env bash
# Usage: sdk_config_cli.sh PATH/TO/tovalen-pour
# --sdk-config on the real command line: a bad behaviour file stops the run
# before any window opens (status 2, the file and the key named); a good one runs.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME="$work/xdg"  # no run here may touch the user's own data folder

expect() {  # expect NAME STATUS TEXT -- ARGS...
  local name=$1 want=$2 text=$3
  shift 4
  "$app" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [[ $status != "$want" ]] || ! grep -qF -- "$text" "$work/err" "$work/out"; then
    failed=$((failed + 1))
    echo "FAIL $name: status $status (want $want), output:"
    cat "$work/out" "$work/err"
  fi
}

printf '{"ads": {"video": "later"}}' >"$work/choice.json"
printf '{"ads": {"video": "abort"},' >"$work/broken.json"
printf '{"store": {"purchase": "buy"}, "ads": {"splash": true}}' >"$work/good.json"
expect needs-value 2 "--sdk-config needs a value" -- --headless --sdk-config
expect missing 2 "none.json: no such file" -- --headless --sdk-config "$work/none.json"
expect bad-choice 2 "choice.json: ads.video: expected one of \"finish\", \"abort\"" -- --headless --sdk-config "$work/choice.json"
expect not-json 2 "broken.json: not JSON" -- --headless --sdk-config "$work/broken.json"
printf '{"config": {"updates": [%s{"values": {}}]}}' "$(printf '{"values": {}},%.0s' $(seq 100))" >"$work/many.json"
expect many-updates 2 "many.json: config.updates: at most 100 updates, not 101" -- --headless --sdk-config "$work/many.json"
expect good 0 "frames drawn" -- --headless --data-dir "$work/data" --sdk-config "$work/good.json" --frames 3

# The splash advert of a behaviour file, through the booted client, in the screenshot.
printf '{"ads": {"splash": true, "splashDelay": 0, "splashSeconds": 3}}' >"$work/splash.json"
expect splash 0 "client ready" -- --headless --data-dir "$work/splash" --sdk-config "$work/splash.json" \
  --seconds 1.5 --screenshot "$work/splash.png" --ui-dump "$work/splash-ui.json"
grep -q '"call":"adShow".*"Type":"Splash"' "$work/splash/sdk-log.jsonl" || { failed=$((failed + 1)); echo "FAIL splash: not in the call log"; }
grep -q '"Starts in' "$work/splash-ui.json" || { failed=$((failed + 1)); echo "FAIL splash: no countdown in the UI dump"; }
[[ -s $work/splash.png ]] || { failed=$((failed + 1)); echo "FAIL splash: no screenshot"; }

exit $((failed > 0))
