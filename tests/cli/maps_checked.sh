#!/usr/bin/env bash
# A level map the board cannot build is refused where it is read, with one line naming the file,
# the level and the rule: by the game (--maps), by unpark-tool maps, and by validate, which no
# longer crashes on it.
# usage: maps_checked.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

check() {  # what, python edit of level 0_3, expected rule text
  local what=$1 edit=$2 rule=$3
  rm -rf "$TMP/tree"
  cp -r "$SRC/assets" "$TMP/tree"
  python3 - "$SRC/assets/config/mapJson.json" "$TMP/tree/config/mapJson.json" "$edit" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))
out = {k: levels[k] for k in ["0_0", "0_1", "0_2", "0_3"]}
m = out["0_3"]
exec(sys.argv[3])
json.dump(out, open(sys.argv[2], "w"))
PY
  local maps="$TMP/tree/config/mapJson.json"
  if "$TOOL" maps "$maps" >"$TMP/out" 2>"$TMP/err"; then fail "$what: maps accepted it"; fi
  [ "$(cat "$TMP/err")" = "$maps: member 0_3: $rule" ] || fail "$what: maps said: $(cat "$TMP/err")"
  [ ! -s "$TMP/out" ] || fail "$what: maps printed $(head -c 300 "$TMP/out")"

  local rc=0
  "$BIN/unpark" --headless --frames 5 --maps "$maps" --data-dir "$TMP/data" >/dev/null 2>"$TMP/err" || rc=$?
  [ "$rc" -ne 0 ] || fail "$what: the game built it"
  [ "$(cat "$TMP/err")" = "unpark: --maps: $maps: member 0_3: $rule" ] || fail "$what: the game said: $(cat "$TMP/err")"

  rc=0
  timeout 300 "$TOOL" validate "$TMP/tree" --jobs 2 >"$TMP/v.json" 2>"$TMP/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "$what: validate exited $rc: $(head -c 300 "$TMP/err")"
  python3 - "$TMP/v.json" "config/mapJson.json: member 0_3: $rule" <<'PY' || fail "$what: validate printed $(head -c 600 "$TMP/v.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["ok"] is False and sys.argv[2] in r["problems"], r
PY
}

# Level 0_3 is 6 x 8; its first piece is a CAR1 at cell 34.
check "width 0" 'm["width"] = 0' "lot size 0 x 8 is outside 3 to 40 cells a side"
check "height 0" 'm["height"] = 0' "lot size 6 x 0 is outside 3 to 40 cells a side"
check "negative width" 'm["width"] = -6' "lot size -6 x 8 is outside 3 to 40 cells a side"
check "huge width" 'm["width"] = 2000000000' "lot size 2000000000 x 8 is outside 3 to 40 cells a side"
check "a cell of -1" 'list(m["tiles"].values())[0]["i"] = -1' \
  "piece 0 (CAR1 at cell -1): anchor cell outside the 6 x 8 lot"
check "angle 45" 'list(m["tiles"].values())[0]["a"] = 45' "piece 0 (CAR1 at cell 34): angle 45 is not a multiple of 90"
check "unknown type" 'list(m["tiles"].values())[0]["t"] = 77' "piece 0 (UNKNOWN at cell 34): unknown piece type 77"
echo "ok"
