#!/usr/bin/env bash
# unpark-tool csv / table / maps / validate on the fixture tree: JSON on stdout, and for bad input
# one precise line on stderr, nothing on stdout, exit 1.
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
DATA="$SRC/tests/tables/data"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect_ok() {  # expected-stdout, command...
  local want=$1; shift
  local got
  got=$("$@" 2>"$TMP/err") || fail "$* exited $?: $(cat "$TMP/err")"
  [ "$got" = "$want" ] || fail "$*
  got:  $got
  want: $want"
}

expect_error() {  # expected-stderr, command...
  local want=$1; shift
  if "$@" >"$TMP/out" 2>"$TMP/err"; then fail "$* succeeded"; fi
  [ ! -s "$TMP/out" ] || fail "$* wrote to stdout: $(cat "$TMP/out")"
  [ "$(cat "$TMP/err")" = "$want" ] || fail "$*
  stderr: $(cat "$TMP/err")
  want:   $want"
}

printf 'desc\nid,title,coin\n5, "A, B", 7\n\n3,x\n5,"C",8\n' > "$TMP/t.csv"
expect_ok '{"header":["id","title","coin"],"rows":[{"key":"5","cells":{"id":"5","title":"C","coin":"8"}},{"key":"3","cells":{"id":"3","title":"x"}}]}' \
  "$TOOL" csv "$TMP/t.csv"

expect_ok '{"records":[{"id":1,"target":3,"coin":50,"ticket":0,"title":"Win 3 levels[comma] fast"},{"id":2,"target":10,"coin":100,"ticket":1,"title":"task_2"}],"log":[]}' \
  "$TOOL" table task "$DATA/assets/config/task.csv"

printf 'tasks\nid,target,coin\n4,1,2\n' > "$TMP/task.csv"
expect_ok '{"records":[{"id":4,"target":1,"coin":2,"ticket":0,"title":""}],"log":["ticket is null","title is null"]}' \
  "$TOOL" table task "$TMP/task.csv"

printf 'skins\nid,mode,count,quality\n1001,4,0,2\n\n1014,1,1O0,1\n' > "$TMP/skin.csv"
expect_error "$TMP/skin.csv:5:3: column \"count\": expected a decimal number, got \"1O0\"" \
  "$TOOL" table skin "$TMP/skin.csv"
printf 'd\nid,c\n1,2,3\n' > "$TMP/wide.csv"
expect_error "$TMP/wide.csv:3:3: row has 3 cells, the header only 2" "$TOOL" csv "$TMP/wide.csv"
expect_error "unpark-tool table: unknown table 'nope' (one of: skin, task, ordinaryLv, bossLv, bigcarLv, difficultyLv, slot, homeHouse, homeUplv, extraReward0, extraReward1, extraReward2, christmas)" \
  "$TOOL" table nope "$TMP/t.csv"

"$TOOL" maps "$DATA/assets/config/mapJson.json" > "$TMP/maps.json"
python3 - "$TMP/maps.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
names = [m["name"] for m in d["maps"]]
assert names == ["0_0", "0_1", "1_0", "3_0", "1_1"], names
m = d["maps"][0]
assert list(m) == ["name", "key", "emlvt", "lv", "width", "height", "bossToLv", "limitTime", "limitStep",
                   "starStep3", "starStep2", "starStep1", "tiles"], list(m)
assert m["tiles"][0] == {"t": 2, "i": 13, "a": 0, "c": 1, "rs": []}, m["tiles"][0]
assert list(m["tiles"][0]) == ["t", "i", "a", "c", "rs"]
assert m["tiles"][2]["rs"] == [41, 47]
assert d["maps"][3]["emlvt"] == 3
PY
expect_error "$DATA/broken/config/mapJson.json: member 0_3.tiles.7.t: expected an integer, got a string" \
  "$TOOL" maps "$DATA/broken/config/mapJson.json"
expect_error "$TMP/none.json: cannot read the file" "$TOOL" maps "$TMP/none.json"

expect_ok '{"ok":true,"problems":[]}' "$TOOL" validate "$DATA/assets"

# A damaged copy: overlapping pieces, a boss level without a reward row, a repeated id.
cp -r "$DATA/assets" "$TMP/assets"
python3 - "$TMP/assets/config/mapJson.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
del d[""]
d["0_1"]["tiles"]["1"] = {"t": 13, "i": 6, "a": 0, "c": 0, "rs": {}}
d["3_5"] = dict(d["3_0"], key="3_5")
json.dump(d, open(p, "w"))
PY
printf '3,50\n' >> "$TMP/assets/config/bossLv.csv"
printf '1,99\n' >> "$TMP/assets/config/bigcarLv.csv"
if "$TOOL" validate "$TMP/assets" > "$TMP/v.json"; then fail "validate of a damaged tree succeeded"; fi
python3 - "$TMP/v.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["ok"] is False
want = [
    "config/bigcarLv.csv:4:1: id 1 repeats an earlier row",
    "config/mapJson.json: member 0_1: piece 1 (BOX1 at cell 6): covers cell 6 of piece 0",
    "config/mapJson.json: member 3_5: no row with id 6 in config/bossLv",
]
assert d["problems"] == want, d["problems"]
PY
# A header that lost a column the record reads is reported, not read as null on every row.
cp -r "$DATA/assets" "$TMP/assets2"
sed -i '2s/^id,/id_renamed,/' "$TMP/assets2/config/bossLv.csv"
if "$TOOL" validate "$TMP/assets2" > "$TMP/v2.json"; then fail "validate of a table without its id column succeeded"; fi
grep -q 'config/bossLv.csv: column \\"id\\" is missing from the header' "$TMP/v2.json" || fail "missing column not reported: $(cat "$TMP/v2.json")"
echo "tables CLI: ok"
