#!/usr/bin/env bash
# unpark-tool solve / generate / grade on the shipped level file: JSON on stdout, and for bad
# input one line on stderr, nothing on stdout, exit 1.
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
MAPS="$SRC/assets/config/mapJson.json"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect_error() {  # expected-stderr, command...
  local want=$1; shift
  if "$@" >"$TMP/out" 2>"$TMP/err"; then fail "$* succeeded"; fi
  [ ! -s "$TMP/out" ] || fail "$* wrote to stdout: $(cat "$TMP/out")"
  [ "$(cat "$TMP/err")" = "$want" ] || fail "$*
  stderr: $(cat "$TMP/err")
  want:   $want"
}

# The first level: two cars, each out with one flick.
"$TOOL" solve "$MAPS" 0_0 > "$TMP/solve.json" || fail "solve 0_0 exited $?"
python3 - "$TMP/solve.json" <<'PY' || fail "solve 0_0: $(cat "$TMP/solve.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert list(r) == ["solvable", "moves", "plan", "states", "ms"], list(r)
assert r["solvable"] is True and r["moves"] == 2 and len(r["plan"]) == 2
assert sorted(s["tile"] for s in r["plan"]) == [0, 1]
assert all(s["dir"] in ("up", "right", "down", "left") for s in r["plan"])
PY

# A cap too small to finish says so.
"$TOOL" solve "$MAPS" 3_0 --max-states 5 > "$TMP/capped.json"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["solvable"] is False and r["capped"] is True, r' \
  "$TMP/capped.json" || fail "capped solve: $(cat "$TMP/capped.json")"

# Every shipped level grades as solvable within its move limit.
"$TOOL" grade "$MAPS" --no-traps > "$TMP/grade.json"
python3 - "$TMP/grade.json" "$MAPS" <<'PY' || fail "grade: $(head -c 400 "$TMP/grade.json")"
import json, sys
g = json.load(open(sys.argv[1]))["levels"]
maps = json.load(open(sys.argv[2]))
assert [l["name"] for l in g] == list(maps)
for l in g:
    assert list(l)[:9] == ["name", "cars", "optimal", "limitStep", "starStep3", "starStep2", "hintMoves", "proved", "solvable"], list(l)
    assert l["solvable"] and l["proved"] is True, l
    assert l["optimal"] <= l["limitStep"] and l["hintMoves"] >= l["optimal"], l
PY

# Generation: the same seed gives the same file, which reads back as maps that grade solvable.
"$TOOL" generate --mode ordinary --count 5 --seed 11 > "$TMP/a.json"
"$TOOL" generate --mode ordinary --count 5 --seed 11 > "$TMP/b.json"
cmp -s "$TMP/a.json" "$TMP/b.json" || fail "generate is not deterministic"
"$TOOL" generate --mode rescue --count 2 --seed 11 --first 3 > "$TMP/r.json"
"$TOOL" maps "$TMP/r.json" > /dev/null || fail "generated rescue file does not read"
"$TOOL" grade "$TMP/a.json" > "$TMP/ga.json"
python3 - "$TMP/ga.json" "$TMP/r.json" <<'PY' || fail "generated levels: $(cat "$TMP/ga.json")"
import json, sys
g = json.load(open(sys.argv[1]))["levels"]
assert [l["name"] for l in g] == ["0_0", "0_1", "0_2", "0_3", "0_4"]
assert all(l["solvable"] and l["optimal"] <= l["limitStep"] for l in g)
r = json.load(open(sys.argv[2]))
assert list(r) == ["2_3", "2_4"]
assert list(r["2_3"]) == ["key", "width", "height", "bossToLv", "limitTime", "limitStep", "starStep3", "starStep2", "starStep1", "tiles"]
assert all(m["limitTime"] > 0 and any(t["t"] == 4 for t in m["tiles"].values()) for m in r.values())
PY

# The shipped set passes the solver's validation check.
"$TOOL" validate "$SRC/assets" > "$TMP/validate.json" || fail "validate: $(cat "$TMP/validate.json")"

expect_error "usage: unpark-tool solve MAPFILE KEY [--max-states N]" "$TOOL" solve "$MAPS"
expect_error "$MAPS: no level 9_9" "$TOOL" solve "$MAPS" 9_9
expect_error "--max-states needs a positive whole number" "$TOOL" solve "$MAPS" 0_0 --max-states 0
expect_error "$TMP/none.json: cannot read the file" "$TOOL" solve "$TMP/none.json" 0_0
expect_error "--mode must be ordinary, challenge, rescue or boss" "$TOOL" generate --mode easy --count 1 --seed 1
expect_error "usage: unpark-tool generate --mode ordinary|challenge|rescue|boss --count N --seed S [--first LV] [--into MAPFILE]" \
  "$TOOL" generate --mode boss --count 2
printf '{"0_0": {"key": "0_0", "width": 2, "height": 2, "bossToLv": 0, "limitTime": 0, "limitStep": 1, "starStep3": 0, "starStep2": 0, "starStep1": 0, "tiles": {"0": {"t": 2, "i": 0, "a": 0, "c": 1, "rs": {}}}}}' > "$TMP/bad.json"
# The file is refused where it is read, as the game refuses it.
expect_error "$TMP/bad.json: member 0_0: lot size 2 x 2 is outside 3 to 40 cells a side" \
  "$TOOL" solve "$TMP/bad.json" 0_0
echo "solver CLI ok"
