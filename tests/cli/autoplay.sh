#!/usr/bin/env bash
# The game plays sixty levels by itself from a fresh data folder, pedestrians and jets included,
# and a second run in the same folder goes on where the first stopped.
# usage: autoplay.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN/unpark" --headless --autoplay 60 --data-dir "$TMP/data" >"$TMP/first" 2>"$TMP/err1" ||
  fail "the first run exited $? ($(grep -v '"win": true' "$TMP/first" | head -5))"
"$BIN/unpark" --headless --autoplay 5 --data-dir "$TMP/data" >"$TMP/second" 2>"$TMP/err2" ||
  fail "the continuation exited $? ($(grep -v '"win": true' "$TMP/second" | head -5))"
python3 - "$TMP/first" "$TMP/second" <<'PY' || fail "unexpected output: $(tail -2 "$TMP/first") $(cat "$TMP/second")"
import json, sys
def read(path):
    rows = [json.loads(l) for l in open(path) if l.strip().startswith("{")]
    return rows[:-1], rows[-1]
first, s1 = read(sys.argv[1])
second, s2 = read(sys.argv[2])
assert s1["levels"] == 60 and s1["won"] == 60, s1
assert s2["levels"] == 5 and s2["won"] == 5, s2
assert len(first) == 60 and len(second) == 5
assert all(l["win"] for l in first + second)
keys = [l["key"] for l in first + second]
# Ordinary levels follow one another across both runs, past the first pedestrians (0_40).
ordinary = [int(k[2:]) for k in keys if k.startswith("0_")]
assert ordinary == list(range(len(ordinary))), keys
assert "0_40" in keys[:60], keys
# The continuation starts with the level after the first run's last ordinary one or its offer.
last = max(int(k[2:]) for k in keys[:60] if k.startswith("0_"))
assert any(k == "0_%d" % (last + 1) for k in keys[60:]), keys
PY

# --maps is what autoplay plays: a file of one level (the shipped 0_7 as 0_0) is played again and
# again, as the last level is, with that level's pieces.
python3 - "$2/assets/config/mapJson.json" "$TMP/one.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
json.dump({"0_0": m["0_7"]}, open(sys.argv[2], "w"))
PY
"$BIN/unpark" --headless --autoplay 2 --maps "$TMP/one.json" --data-dir "$TMP/own" >"$TMP/own.out" 2>/dev/null ||
  fail "autoplay --maps exited $?"
python3 - "$TMP/own.out" "$TMP/one.json" <<'PY' || fail "autoplay --maps did not play the file: $(cat "$TMP/own.out")"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if '"key"' in l]
assert [r["key"] for r in rows] == ["0_0", "0_0"] and all(r["win"] for r in rows), rows
PY
