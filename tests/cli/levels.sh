#!/usr/bin/env bash
# The shipped levels: autoplay wins them through the simulation, and validate passes on the
# shipped assets (which proves every level by replay).
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
MAPS="$SRC/assets/config/mapJson.json"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A level with posts, pedestrians and water jets, and a boss level.
for key in 0_60 3_10; do
  "$TOOL" autoplay "$MAPS" "$key" --seed 3 > "$TMP/$key.json" || fail "autoplay $key exited $?"
  python3 - "$TMP/$key.json" "$key" <<'PY' || fail "autoplay $key: $(head -c 600 "$TMP/$key.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert list(r)[:5] == ["frames", "result", "remainStep", "remainTime", "pieces"], list(r)
assert r["result"]["win"] is True and r["result"]["loseType"] == -1, r["result"]
assert r["proved"] is True and "why" not in r
assert len(r["plan"]) >= r["optimal"] > 0
assert all(s["dir"] in ("up", "right", "down", "left") and s["frame"] > 0 for s in r["plan"])
frames = [s["frame"] for s in r["plan"]]
assert frames == sorted(frames)
cars = [p for p in r["pieces"] if "emms" in p]
assert cars and not any(p["alive"] for p in cars)
PY
done

"$TOOL" autoplay "$MAPS" 9_9 > "$TMP/out" 2> "$TMP/err" && fail "autoplay of a missing level succeeded"
[ "$(cat "$TMP/err")" = "$MAPS: no level 9_9" ] || fail "autoplay 9_9: $(cat "$TMP/err")"
"$TOOL" autoplay "$MAPS" > "$TMP/out" 2> "$TMP/err" && fail "autoplay without a key succeeded"
[ "$(cat "$TMP/err")" = "usage: unpark-tool autoplay MAPFILE KEY [--seed N]" ] || fail "usage: $(cat "$TMP/err")"

"$TOOL" validate "$SRC/assets" > "$TMP/validate.json" || fail "validate: $(head -c 600 "$TMP/validate.json")"
echo "levels CLI ok"
