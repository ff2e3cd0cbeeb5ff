#!/usr/bin/env bash
# The palette tables in docs/levels.md are the shipped palettes: the sheet
# tool's tables must appear there line for line, and it must draw a sheet.
set -euo pipefail
tool=$1 data=$2 doc=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$tool" "$data" "$scratch/sheet.png" >"$scratch/tables.md"
[[ -s "$scratch/sheet.png" ]] || fail "no swatch sheet"
grep -q '^| 11 | `#' "$scratch/tables.md" || fail "no table of 12 colours: $(head -5 "$scratch/tables.md")"
while IFS= read -r line; do
  [[ -z $line ]] || grep -qxF -- "$line" "$doc" || fail "docs/levels.md lacks \"$line\": run palette_sheet again (docs/levels.md)"
done <"$scratch/tables.md"
