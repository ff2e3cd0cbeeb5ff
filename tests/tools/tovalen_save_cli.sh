#!/usr/bin/env bash
# Usage: tovalen_save_cli.sh PATH/TO/tovalen-save
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

check() {  # check NAME EXPECTED_STATUS EXPECTED_STDOUT ACTUAL_STATUS ACTUAL_STDOUT
  if [[ "$4" == "$2" && "$5" == "$3" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: status %s (want %s), output [%s] (want [%s])\n' "$1" "$4" "$2" "$5" "$3"
  fi
}

run() { out=$("$@" 2>"$work/err"); status=$?; }

# compact: whitespace, comments, single quotes and duplicate keys are read
# as the game reads them.
run "$tool" compact <<<"{ 'a' : 1, /* c */ \"b\": [ 1.5 , true ], \"a\": 2 }"
check compact 0 '{"a":2,"b":[1.5,true]}' "$status" "$out"

run "$tool" compact <<<'{"a": [1, }'
check compact-malformed 1 '' "$status" "$out"
grep -q 'Invalid JSON' "$work/err" || { failed=$((failed + 1)); echo "FAIL compact-malformed: no reader error"; cat "$work/err"; }

run "$tool" compact </dev/null
check compact-empty 1 '' "$status" "$out"

# encode then decode: the round trip through the sealed form.
run "$tool" encode <<<'{"ModGame":{"Level":12,"Name":"caf\u00e9"}}'
check encode 0 "$out" "$status" "$out"
printf '%s' "$out" >"$work/save"
[[ "$out" =~ ^TPS2:[A-Za-z0-9+/]+=*:[0-9a-f]{64}$ ]] || { failed=$((failed + 1)); echo "FAIL encode: not sealed: $out"; }
run "$tool" decode "$work/save"
check decode-sealed 0 '{"ModGame":{"Level":12,"Name":"caf\u00E9"}}' "$status" "$out"

# One flipped bit anywhere in a sealed file is refused with the reason.
for offset in 6 30 $(($(wc -c <"$work/save") - 1)); do
  cp "$work/save" "$work/flipped"
  byte=$(od -An -tu1 -j "$offset" -N1 "$work/flipped" | tr -d ' ')
  printf "\\$(printf %03o $((byte ^ 1)))" | dd of="$work/flipped" bs=1 seek="$offset" conv=notrunc status=none
  run "$tool" decode "$work/flipped"
  check "decode-flipped-at-$offset" 1 '' "$status" "$out"
  grep -q 'integrity check' "$work/err" || { failed=$((failed + 1)); echo "FAIL decode-flipped-at-$offset: no reason"; cat "$work/err"; }
done

# A file written before the seal (bare cipher text) still reads.
printf 'kARiavSMyA4qQFxsljuyU8+MLYC3q4nA7Zaa64M6SCs=' >"$work/unsealed"
run "$tool" --key 0123456789abcdef --iv fedcba9876543210 decode "$work/unsealed"
check decode-unsealed 0 '{"ModGame":{"Level":3}}' "$status" "$out"

# A plain JSON file is accepted as it stands.
printf '{"x": [1, 2]}' >"$work/plain"
run "$tool" decode "$work/plain"
check decode-plain 0 '{"x":[1,2]}' "$status" "$out"

# Damaged files fail with a reason, never a crash.
printf 'not base64 at all!' >"$work/junk"
run "$tool" decode "$work/junk"
check decode-junk 1 '' "$status" "$out"
grep -q 'does not decrypt' "$work/err" || { failed=$((failed + 1)); echo "FAIL decode-junk: no reason"; cat "$work/err"; }

head -c 20 "$work/save" >"$work/truncated"
run "$tool" decode "$work/truncated"
check decode-truncated 1 '' "$status" "$out"

run "$tool" decode "$work/does-not-exist"
check decode-missing 1 '' "$status" "$out"

mkdir -p "$work/folder"
run "$tool" decode "$work/folder"
check decode-folder 1 '' "$status" "$out"
grep -q 'not a regular file' "$work/err" || { failed=$((failed + 1)); echo "FAIL decode-folder: no reason"; cat "$work/err"; }

# --key/--iv: a file written with other settings reads back only with them.
run "$tool" --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210 encode <<<'[1,2,3]'
printf '%s' "$out" >"$work/other"
run "$tool" --key 0123456789abcdef0123456789abcdef --iv fedcba9876543210 decode "$work/other"
check override-roundtrip 0 '[1,2,3]' "$status" "$out"
run "$tool" decode "$work/other"
[[ $status -ne 0 || "$out" != '[1,2,3]' ]] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL override: default key read it"; }

run "$tool" --key short encode <<<'[1]'
check bad-key-length 1 '' "$status" "$out"
grep -qi 'key' "$work/err" || { failed=$((failed + 1)); echo "FAIL bad-key-length: no reason"; cat "$work/err"; }
grep -q 'short' "$work/err" && { failed=$((failed + 1)); echo "FAIL bad-key-length: the key text was printed"; }

run "$tool" frobnicate
check usage 2 '' "$status" "$out"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
