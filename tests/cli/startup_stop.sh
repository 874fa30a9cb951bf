#!/usr/bin/env bash
# A start-up that stops (here on a damaged level map) ends a headless run at once, non-zero, with
# the problem on stderr, instead of idling out its frames or its autoplay time; in the window the
# message stays on screen and the run, once closed, exits 1 with it.
# usage: startup_stop.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The game finds the assets folder next to its executable.
mkdir -p "$TMP/bin"
cp "$BIN/unpark" "$TMP/bin/"
cp -r "$SRC/assets" "$TMP/bin/assets"
python3 - "$TMP/bin/assets/config/mapJson.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
del m["0_3"]["width"]
json.dump(m, open(sys.argv[1], "w"))
PY
want="unpark: start-up stopped: config/mapJson.json: member 0_3.width: missing (expected an integer)"

for mode in "--frames 100000" "--autoplay 2"; do
  rc=0
  # shellcheck disable=SC2086
  timeout 20 "$TMP/bin/unpark" --headless $mode --data-dir "$TMP/data" >/dev/null 2>"$TMP/err" || rc=$?
  [ "$rc" -ne 124 ] || fail "$mode: still running after 20 s"
  [ "$rc" -ne 0 ] || fail "$mode: exited 0"
  grep -qxF "$want" "$TMP/err" || fail "$mode: no message: $(tail -3 "$TMP/err")"
done
# In the window the message stays up (here for the 90 frames asked) and the run then ends with it.
if command -v xvfb-run >/dev/null && ldd "$TMP/bin/unpark" | grep libSDL2 >/dev/null; then
  rc=0
  timeout 60 xvfb-run -a "$TMP/bin/unpark" --frames 90 --data-dir "$TMP/wdata" >/dev/null 2>"$TMP/err" || rc=$?
  [ "$rc" -eq 1 ] || fail "window: exited $rc"
  grep -qxF "$want" "$TMP/err" || fail "window: no message: $(tail -3 "$TMP/err")"
fi
echo "ok"
