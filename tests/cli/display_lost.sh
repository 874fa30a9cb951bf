#!/usr/bin/env bash
# The X server going away under a running game: the game keeps the record and stops with status 0,
# not an abort.
# usage: display_lost.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed"
  exit 0
fi
if [ ! -x "$BIN/unpark" ] || ! ldd "$BIN/unpark" | grep libSDL2 >/dev/null; then
  echo "skipped: unpark was built without a window"
  exit 0
fi
WORK=$(mktemp -d)
XPID=
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x1400x24 >"$WORK/xvfb.log" 2>&1 &
XPID=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n1 "$WORK/display")" "$BIN/unpark" --verbose --data-dir "$WORK/data" --size 540x960 \
  >"$WORK/out.txt" 2>&1 &
GAME=$!
# Until the level is on the screen.
for _ in $(seq 300); do grep -q "Game---StartLevel" "$WORK/out.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "Game---StartLevel" "$WORK/out.txt" || { kill "$GAME" 2>/dev/null; fail "no level started: $(tail -5 "$WORK/out.txt")"; }
kill "$XPID"
wait "$XPID" 2>/dev/null || true
XPID=
rc=0
wait "$GAME" || rc=$?
[ "$rc" -eq 0 ] || fail "exit status $rc: $(tail -5 "$WORK/out.txt")"
! grep -q "terminate called" "$WORK/out.txt" || fail "aborted: $(tail -5 "$WORK/out.txt")"
grep -q "the display went away; progress saved" "$WORK/data/unpark.log" || fail "no save noted in the log"
python3 - "$WORK/data/prefs.sqlite3" <<'PY' || fail "no saved record"
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select key, value from prefs where key = 'basedata'").fetchone()
assert row and row[0] == 'basedata', row
assert 'coin' in json.loads(row[1]), 'record without coins'
PY
echo "display lost: saved and stopped cleanly"
