#!/usr/bin/env bash
# One game per data folder: a second one on the same folder says so in one line and exits
# non-zero, in every mode; once the first is killed (even with SIGKILL) the folder is free again.
# usage: instance_lock.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
TMP=$(mktemp -d)
FIRST=
cleanup() { [ -n "$FIRST" ] && kill -9 "$FIRST" 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BIN/unpark" --headless --frames 100000000 --data-dir "$TMP/data" >/dev/null 2>&1 &
FIRST=$!
for _ in $(seq 100); do [ -s "$TMP/data/unpark.lock" ] && break; sleep 0.1; done
[ -s "$TMP/data/unpark.lock" ] || fail "the first game took no lock"

for mode in "--headless --frames 5" "--headless --autoplay 1" "--headless --startup-report"; do
  # shellcheck disable=SC2086
  if "$BIN/unpark" $mode --data-dir "$TMP/data" >"$TMP/out" 2>"$TMP/err"; then
    fail "a second game ($mode) ran on a folder in use"
  fi
  [ "$(wc -l <"$TMP/err")" -eq 1 ] || fail "$mode: expected one line on stderr, got: $(cat "$TMP/err")"
  grep -q "another unpark is already running on the data folder $TMP/data" "$TMP/err" ||
    fail "$mode: unclear message: $(cat "$TMP/err")"
done

kill -9 "$FIRST"
wait "$FIRST" 2>/dev/null || true
FIRST=
"$BIN/unpark" --headless --frames 5 --data-dir "$TMP/data" >/dev/null 2>"$TMP/err" ||
  fail "the lock of a killed game was not taken over: $(cat "$TMP/err")"
echo "ok"
