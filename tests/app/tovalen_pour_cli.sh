#!/usr/bin/env bash
# Usage: tovalen_pour_cli.sh PATH/TO/tovalen-pour
# The command line: its refusals (none of these may open a window) and a
# headless scripted run with the files it writes at exit.
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# No run here may touch the user's own data folder.
export XDG_DATA_HOME="$work/xdg"

expect() {  # expect NAME STATUS TEXT-IN-STDERR -- ARGS...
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

printf 'frames 2\ntap 10\n# fine\nfly away\n' >"$work/bad.txt"
expect help 0 "--headless" -- --help
expect unknown-option 2 "unknown option '--fly'" -- --fly
expect bad-time 2 "'noon'" -- --headless --time noon
expect bad-script 2 "bad.txt:2: tap takes 2 arguments" -- --headless --script "$work/bad.txt"
expect bad-script-line4 2 "bad.txt:4: unknown command 'fly'" -- --headless --script "$work/bad.txt"
expect missing-script 2 "cannot read" -- --headless --script "$work/none.txt"
expect folder-script 2 "cannot read $work: not a regular file" -- --headless --script "$work"
printf 'wait 1e12\n' >"$work/long.txt"
expect long-wait 2 "long.txt:1: wait wants a number of seconds from 0 to 86400" -- --headless --script "$work/long.txt"
expect long-run 2 "--seconds wants a number of seconds from 0 to 86400" -- --headless --seconds 1e308

# Headless runs need no display or sound card.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
printf 'tap-node Showcase/TapButton\nframes 2\n' >"$work/tap.txt"
expect scripted-run 0 "frames drawn on software" -- --headless --showcase --data-dir "$work/data" --script "$work/tap.txt" \
  --screenshot "$work/end.png" --screenshot-size 270x480 --ui-dump "$work/ui.json"
# PNG width and height: big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$work/end.png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
[[ $size == 270x480 ]] || { failed=$((failed + 1)); echo "FAIL screenshot size: [$size]"; }
grep -q '"Taps: 1"' "$work/ui.json" || { failed=$((failed + 1)); echo "FAIL ui dump: no \"Taps: 1\""; }
printf 'frames 1\ntap-node Showcase/Nothing\n' >"$work/miss.txt"
expect missing-node 1 "line 2: no visible node at 'Showcase/Nothing'" -- --headless --showcase --data-dir "$work/data" \
  --script "$work/miss.txt"

# A data folder another process holds (flock(1) takes its lock file while
# the run starts): refused with status 4 before anything opens or saves.
mkdir -p "$work/held"
flock "$work/held/tovalen-pour.lock" "$app" --headless --showcase --data-dir "$work/held" --frames 1 \
  >"$work/out" 2>"$work/err"
status=$?
if [[ $status != 4 ]] || ! grep -qF "is in use by another tovalen-pour" "$work/err" || [[ -e $work/held/prefs.json ]]; then
  failed=$((failed + 1))
  echo "FAIL held-data-folder: status $status (want 4), output:"
  cat "$work/out" "$work/err"
fi
expect free-again 0 "frames drawn" -- --headless --showcase --data-dir "$work/held" --frames 1

((failed == 0)) || exit 1
echo "tovalen_pour_cli: all passed"
