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

# validate and grade spread the levels over worker threads and still print them in map order, byte
# for byte as one thread does: a copy of the assets with every twelfth shipped level, some with a
# move limit below the optimum (which the solver check and the replay both report), some with too
# little time (which only the replay sees) and challenge levels without a move limit.
cp -r "$SRC/assets" "$TMP/tree"
python3 - "$MAPS" "$TMP/tree/config/mapJson.json" <<'PY'
import json, sys
levels = json.load(open(sys.argv[1]))
out = {}
for n, k in enumerate(list(levels)[::12]):
    m = levels[k]
    if n % 5 == 2 and len(m["tiles"]) > 4:
        m["limitStep"] = 1
    if k[0] in "23" and n % 2 == 1:
        m["limitTime"] = 3
    if k.startswith("1_") and n % 2 == 0:
        m["limitStep"] = 0
    out[k] = m
json.dump(out, open(sys.argv[2], "w"))
PY
"$TOOL" validate "$TMP/tree" --jobs 1 > "$TMP/v1.json" && fail "validate of the damaged levels succeeded"
"$TOOL" validate "$TMP/tree" --jobs 6 > "$TMP/v6.json" && fail "validate of the damaged levels succeeded"
cmp -s "$TMP/v1.json" "$TMP/v6.json" || fail "validate --jobs 6 differs from --jobs 1: $(diff "$TMP/v1.json" "$TMP/v6.json" | head -c 600)"
python3 - "$TMP/v1.json" "$TMP/tree/config/mapJson.json" <<'PY' || fail "validate of the damaged levels: $(head -c 600 "$TMP/v1.json")"
import json, re, sys
problems = json.load(open(sys.argv[1]))["problems"]
order = list(json.load(open(sys.argv[2])))
below = [p for p in problems if "is below the optimum" in p]
replay = [p for p in problems if "not proved by replay" in p]
unlimited = [p for p in problems if "without a move limit" in p]
assert len(below) >= 3 and len(replay) >= 3 and unlimited, problems
for group in (below, replay, unlimited):
    names = [re.search(r"member (\S+):", p).group(1) for p in group]
    assert names == sorted(names, key=order.index), names
PY
"$TOOL" grade "$TMP/tree/config/mapJson.json" --jobs 1 > "$TMP/g1.json" || fail "grade --jobs 1"
"$TOOL" grade "$TMP/tree/config/mapJson.json" --jobs 6 > "$TMP/g6.json" || fail "grade --jobs 6"
cmp -s "$TMP/g1.json" "$TMP/g6.json" || fail "grade --jobs 6 differs from --jobs 1"
echo "levels CLI ok"
