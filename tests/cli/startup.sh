#!/usr/bin/env bash
# The game starts in the start-up scene and reaches the game scene; the start-up report times it.
# usage: startup.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN/unpark" --headless --frames 120 --data-dir "$TMP/game" 2>"$TMP/err" || fail "headless run exited $? ($(cat "$TMP/err"))"
grep -q "scene---login" "$TMP/game/unpark.log" || fail "the run did not start in the start-up scene"
grep -q "scene---game" "$TMP/game/unpark.log" || fail "the log does not show the game scene opened"
[ "$(grep -c "scene---game" "$TMP/game/unpark.log")" = 1 ] || fail "the game scene opened more than once"
if grep -q "^error\|Start-up stopped" "$TMP/err"; then fail "start-up logged errors: $(cat "$TMP/err")"; fi

"$BIN/unpark-tool" startup-report --data-dir "$TMP/report" >"$TMP/report.json" 2>"$TMP/rerr" ||
  fail "startup-report exited $? ($(cat "$TMP/rerr"))"
python3 - "$TMP/report.json" <<'PY' || fail "the report is not the expected JSON: $(cat "$TMP/report.json")"
import json, re, sys
text = open(sys.argv[1]).read()
r = json.loads(text)
assert set(r) == {"record_ms", "loads_ms", "all_loads_ms", "scene_open_ms"}, r
assert list(r["loads_ms"]) == ["language", "tables", "maps", "templates", "models", "sounds"], r
for v in [r["record_ms"], r["all_loads_ms"], r["scene_open_ms"], *r["loads_ms"].values()]:
    assert isinstance(v, (int, float)) and v >= 0, r
# Two decimals, as written.
assert all(len(n.split(".")[1]) == 2 for n in re.findall(r"\d+\.\d+", text)), text
assert r["all_loads_ms"] >= max(r["loads_ms"].values()) - 0.01, r
PY
[ -s "$TMP/report/prefs.sqlite3" ] || fail "the report did not run the record's start-up in its data folder"

# A damaged packaged file stops the report with the file named.
mkdir -p "$TMP/assets"
cp -r "$2/assets/." "$TMP/assets/"
printf '{"name": "x", "rect": {"size": [1]}}' >"$TMP/assets/prefabs/zzbroken.json"
mkdir -p "$TMP/bin"
cp "$BIN/unpark-tool" "$TMP/bin/"
ln -s "$TMP/assets" "$TMP/bin/assets"
if "$TMP/bin/unpark-tool" startup-report --data-dir "$TMP/bad" >"$TMP/bad.out" 2>"$TMP/bad.err"; then
  fail "a damaged template did not stop the report"
fi
grep -q "zzbroken.json" "$TMP/bad.err" || fail "the report does not name the damaged file: $(cat "$TMP/bad.err")"
[ ! -s "$TMP/bad.out" ] || fail "a stopped report printed JSON"
# The game's own flag prints the same report.
"$BIN/unpark" --headless --startup-report --data-dir "$TMP/game-report" >"$TMP/game-report.json" 2>/dev/null \
  || fail "unpark --headless --startup-report failed"
python3 - "$TMP/game-report.json" <<'PY' || fail "unpark --startup-report printed no report"
import json, sys
d = json.load(open(sys.argv[1]))
assert set(d["loads_ms"]) == {"language", "tables", "maps", "templates", "models", "sounds"}, d
assert d["all_loads_ms"] >= 0
PY
echo "startup CLI: ok"
