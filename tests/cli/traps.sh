#!/usr/bin/env bash
# unpark-tool traps on the shipped level file: every first flick through the simulation. Later
# ordinary levels and every boss level punish a wrong first idea; the early levels never do.
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
MAPS="$SRC/assets/config/mapJson.json"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$TOOL" traps "$MAPS" --jobs 4 > "$TMP/traps.json" || fail "traps exited $?"
python3 - "$TMP/traps.json" "$MAPS" <<'PY' || fail "traps: $(head -c 600 "$TMP/traps.json")"
import json, sys
levels = json.load(open(sys.argv[1]))["levels"]
maps = json.load(open(sys.argv[2]))
assert [l["key"] for l in levels] == list(maps)
by = {l["key"]: l for l in levels}
for l in levels:
    assert list(l)[:8] == ["key", "optimal", "limit", "flicks", "traps", "bounces", "losses", "trap_moves"], list(l)
    assert "why" not in l, l
    assert l["traps"] == len(l["trap_moves"]), l
    for t in l["trap_moves"]:
        assert list(t) == ["tile", "dir", "optimum_after", "moves_left"], t
        assert t["moves_left"] == l["limit"] - 1 and (t["optimum_after"] == -1 or t["optimum_after"] > t["moves_left"]), l
def share(keys):
    return sum(1 for k in keys if by[k]["traps"] > 0) / len(keys)
ordinary = [k for k in maps if k.startswith("0_")]
assert share(ordinary[:20]) == 0, [k for k in ordinary[:20] if by[k]["traps"]]
assert share([k for k in ordinary if int(k[2:]) >= 100]) >= 1 / 3
assert share([k for k in ordinary if int(k[2:]) >= 200]) >= 1 / 2
bosses = [k for k in maps if k.startswith("3_")]
assert share(bosses) == 1, [k for k in bosses if not by[k]["traps"]]
PY

# One level by key, and the counts grade reports for it.
"$TOOL" traps "$MAPS" 0_100 > "$TMP/one.json"
python3 - "$TMP/one.json" "$TMP/traps.json" <<'PY' || fail "traps 0_100: $(cat "$TMP/one.json")"
import json, sys
one = json.load(open(sys.argv[1]))["levels"]
every = {l["key"]: l for l in json.load(open(sys.argv[2]))["levels"]}
assert len(one) == 1 and one[0] == every["0_100"], one
PY
python3 - "$MAPS" "$TMP/tiny.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
json.dump({k: m[k] for k in ("0_3", "0_100")}, open(sys.argv[2], "w"))
PY
"$TOOL" grade "$TMP/tiny.json" > "$TMP/grade.json"
"$TOOL" traps "$TMP/tiny.json" > "$TMP/tiny_traps.json"
python3 - "$TMP/grade.json" "$TMP/tiny_traps.json" <<'PY' || fail "grade counts: $(cat "$TMP/grade.json")"
import json, sys
g = json.load(open(sys.argv[1]))["levels"]
t = json.load(open(sys.argv[2]))["levels"]
for a, b in zip(g, t):
    assert list(a)[-3:] == ["traps", "bounces", "losses"], list(a)
    assert (a["traps"], a["bounces"], a["losses"]) == (b["traps"], b["bounces"], b["losses"]), (a, b)
PY

"$TOOL" traps > "$TMP/out" 2> "$TMP/err" && fail "traps without a file succeeded"
[ "$(cat "$TMP/err")" = "usage: unpark-tool traps MAPFILE [KEY ...] [--max-states N] [--jobs N]" ] || fail "usage: $(cat "$TMP/err")"
"$TOOL" traps "$MAPS" 9_9 > "$TMP/out" 2> "$TMP/err" && fail "traps of a missing level succeeded"
[ "$(cat "$TMP/err")" = "$MAPS: no level 9_9" ] || fail "traps 9_9: $(cat "$TMP/err")"
[ ! -s "$TMP/out" ] || fail "traps 9_9 wrote to stdout"
echo "traps CLI ok"
