#!/bin/bash
# The table tool's command line as the build drives it: exit codes, the
# "[Tables] file:line:" message, and the output left alone on failure.
set -u
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$tool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no arguments should exit 2"

printf '{"Id": 1, "EN": "Play"}\n{"Id": 2, "EN": "Quit"}\n' > "$dir/Good.jsonl"
"$tool" build "$dir/game.db" "$dir/Good.jsonl" || fail "good source should build"
[ -s "$dir/game.db" ] || fail "game.db should be written"
cp "$dir/game.db" "$dir/before.db"

printf '{"Id": 1}\n\n{"Id": 1}\n' > "$dir/Bad.jsonl"
err=$("$tool" build "$dir/game.db" "$dir/Good.jsonl" "$dir/Bad.jsonl" 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "bad source should exit 1"
[[ "$err" == "[Tables] Bad.jsonl:3: duplicate Id 1" ]] || fail "message was: $err"
cmp -s "$dir/game.db" "$dir/before.db" || fail "a failed build must leave game.db as it was"
[ ! -e "$dir/game.db.tmp" ] || fail "temporary file left behind"
echo ok
