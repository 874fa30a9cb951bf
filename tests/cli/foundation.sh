#!/usr/bin/env bash
# The game and the tool start, run headless, write their log, and describe themselves.
# usage: foundation.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN/unpark" --headless --frames 600 --data-dir "$TMP/data" 2>"$TMP/err" || fail "headless run exited $? ($(cat "$TMP/err"))"
[ -s "$TMP/data/unpark.log" ] || fail "no log file in the data folder"
grep -q "scene---game" "$TMP/data/unpark.log" || fail "the log has no progress line for the game scene"
grep -q "stopped after 600 frames" "$TMP/data/unpark.log" || fail "the run did not report 600 frames"
[ ! -s "$TMP/err" ] || fail "the terminal was not quiet without --verbose: $(head -3 "$TMP/err")"
"$BIN/unpark" --headless --frames 5 --verbose --data-dir "$TMP/data" 2>"$TMP/err" || fail "verbose run exited $?"
grep -q "stopped after 5 frames" "$TMP/err" || fail "--verbose did not print the progress lines"

"$BIN/unpark" --help >"$TMP/help" || fail "unpark --help exited non-zero"
for opt in --headless --frames --data-dir --help; do
  grep -q -- "$opt" "$TMP/help" || fail "unpark --help does not describe $opt"
done
if "$BIN/unpark" --headless --frames 1 --data-dir "$TMP/data" --no-such-option 2>/dev/null; then
  fail "an unknown option was accepted"
fi
if "$BIN/unpark" --headless --frames many --data-dir "$TMP/data" 2>/dev/null; then
  fail "a bad --frames value was accepted"
fi

"$BIN/unpark-tool" --help >"$TMP/thelp" || fail "unpark-tool --help exited non-zero"
grep -q -- "--version" "$TMP/thelp" || fail "unpark-tool --help does not describe --version"
"$BIN/unpark-tool" --version >"$TMP/version" || fail "unpark-tool --version exited non-zero"
python3 - "$TMP/version" <<'PY' || fail "unpark-tool --version is not JSON with a version"
import json, sys
v = json.load(open(sys.argv[1]))
assert isinstance(v.get("version"), str) and v["version"], v
PY
if "$BIN/unpark-tool" no-such-command 2>/dev/null; then fail "an unknown tool command succeeded"; fi
echo "foundation CLI: ok"
