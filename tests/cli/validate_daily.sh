#!/usr/bin/env bash
# validate names a challenge row that has no level map (the list would leave it out) and season
# dates that are not month/day/year.
# usage: validate_daily.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -r "$SRC/assets" "$TMP/tree"
printf '31,3000,310,1000\n' >> "$TMP/tree/config/difficultyLv.csv"
printf '{"christmas": {"start": "12/10/2023 00:00:00 AM", "end": "31/1/2024 00:00:00 AM"}}\n' \
  > "$TMP/tree/config/season.json"
rc=0
timeout 300 "$BIN/unpark-tool" validate "$TMP/tree" >"$TMP/v.json" 2>"$TMP/err" || rc=$?
[ "$rc" -eq 1 ] || fail "validate exited $rc ($(head -c 300 "$TMP/err"))"
python3 - "$TMP/v.json" <<'PY' || fail "$(head -c 600 "$TMP/v.json")"
import json, sys
p = json.load(open(sys.argv[1]))["problems"]
assert any(x.startswith("config/difficultyLv: row 31: no level 1_30") for x in p), p
assert any("christmas.end" in x and "not month/day/year" in x for x in p), p
PY
echo "ok"
