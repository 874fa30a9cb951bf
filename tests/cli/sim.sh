#!/usr/bin/env bash
# unpark-tool sim on small fixture levels: a free run wins, a barrier stops the car flush, the last
# move spent on a bounce loses, a pedestrian in the way loses, and a run repeats byte for byte.
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
MAPS="$SRC/tests/level/data/sim_maps.json"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo '[{"frame": 60, "swipe": {"tile": 0, "dir": "up"}}]' >"$TMP/up.json"

run() {  # key, extra args... -> JSON on stdout
  local key=$1; shift
  "$TOOL" sim "$MAPS" "$key" --script "$TMP/up.json" --seed 7 "$@"
}

check() {  # json, python expression over `r`, description
  python3 -c 'import json,sys; r=json.loads(sys.argv[1]); sys.exit(0 if eval(sys.argv[2]) else 1)' "$1" "$2" ||
    fail "$3: $1"
}

out=$(run 0_0 --until-end)
check "$out" 'r["result"]["win"] and r["result"]["loseType"] == -1 and r["pieces"][0]["alive"] is False' \
  "a car with a free path leaves and wins"

out=$(run 0_1 --frames 300)
check "$out" 'r["result"] is None and r["pieces"][0]["emms"] == 0 and r["pieces"][0]["pos"] == [-1.0, 0.5]' \
  "a car flicked at a barrier ends idle, flush against it"

out=$(run 0_2 --until-end)
check "$out" 'r["result"]["win"] is False and r["result"]["loseType"] == 1 and r["remainStep"] == 0' \
  "the last move spent on a bounce loses for moves"

out=$(run 0_3 --until-end)
check "$out" 'r["result"]["win"] is False and r["result"]["loseType"] == 0 and r["result"]["delay"] == 3.0' \
  "a car flicked into a walking pedestrian loses by accident"

a=$(run 0_3 --until-end --events)
b=$(run 0_3 --until-end --events)
[ "$a" = "$b" ] || fail "two runs of the same script and seed differ"

# Long frames still take the corners: the free run wins at the engine's longest step too.
out=$(run 0_0 --until-end --dt 0.05)
check "$out" 'r["result"]["win"] and r["pieces"][0]["alive"] is False' "a free run wins with 0.05 s frames"

# A gift car leaving opens its box: the events name the booster's kind, its targets and, in the
# frame it happens, each piece it takes off the board. With one other car, only a UFO, a creature
# or coins can come out.
cat >"$TMP/gift.json" <<'JSON'
{"0_0": {"key": "0_0", "width": 6, "height": 8, "bossToLv": 0, "limitTime": 0, "limitStep": 0,
  "starStep3": 3, "starStep2": 2, "starStep1": 1,
  "tiles": {"0": {"t": 5, "i": 0, "a": 0, "c": 1, "rs": {}}, "1": {"t": 1, "i": 40, "a": 0, "c": 1, "rs": {}}}}}
JSON
for seed in 1 2 3 4 5 6; do
  out=$("$TOOL" sim "$TMP/gift.json" 0_0 --script "$TMP/up.json" --seed "$seed" --frames 900 --events)
  check "$out" '[e["args"][0] for e in r["events"] if e["name"] == "booster"] in ([0], [1], [6])' \
    "seed $seed: one booster of a kind that can act"
  check "$out" '[e["args"] for e in r["events"] if e["name"] == "booster_removed"] == [[e["args"][0], 1] for e in r["events"] if e["name"] == "booster" and e["args"][0] in (0, 1)]' \
    "seed $seed: a UFO or a creature takes the other car, coins take nothing"
done

expect_error() {  # description, command...
  local what=$1; shift
  if "$@" >"$TMP/out" 2>"$TMP/err"; then fail "$what: succeeded"; fi
  [ ! -s "$TMP/out" ] || fail "$what: wrote to stdout"
  [ "$(wc -l <"$TMP/err")" -eq 1 ] || fail "$what: expected one line on stderr, got: $(cat "$TMP/err")"
}
expect_error "a missing key" "$TOOL" sim "$MAPS" 0_99
expect_error "a missing map file" "$TOOL" sim "$TMP/none.json" 0_0
expect_error "no key" "$TOOL" sim "$MAPS"
expect_error "a bad frame step" "$TOOL" sim "$MAPS" 0_0 --dt zero
echo '[{"frame": 1, "swipe": {"tile": 0, "dir": "sideways"}}]' >"$TMP/bad.json"
expect_error "a bad script" "$TOOL" sim "$MAPS" 0_0 --script "$TMP/bad.json"
echo ok
