#!/usr/bin/env bash
# Season dates that cannot be read stop start-up with the file and what is wrong, as a bad table
# row does, instead of the event running on dates nobody wrote.
# usage: startup_season.sh BIN_DIR SOURCE_DIR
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
printf '{"christmas": {"start": "12/10/2023 00:00:00 AM", "end": "31/1/2024 00:00:00 AM"}}\n' \
  > "$TMP/bin/assets/config/season.json"
rc=0
timeout 20 "$TMP/bin/unpark" --headless --frames 100000 --data-dir "$TMP/data" >/dev/null 2>"$TMP/err" || rc=$?
[ "$rc" -ne 124 ] || fail "still running after 20 s"
[ "$rc" -ne 0 ] || fail "exited 0"
grep -q "start-up stopped: .*config/season.json: christmas.end: \"31/1/2024 00:00:00 AM\" is not month/day/year" "$TMP/err" ||
  fail "stderr: $(head -c 400 "$TMP/err")"
echo "ok"
