#!/usr/bin/env bash
# SIGTERM and SIGINT end every mode cleanly: exit 0, and the save holds every level reported won.
# usage: signals.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
TMP=$(mktemp -d)
PID=
cleanup() { [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # name, signal, wait-for-lines, options...
  local name=$1 sig=$2 lines=$3
  shift 3
  local dir="$TMP/$name"
  "$BIN/unpark" "$@" --data-dir "$dir" >"$TMP/$name.out" 2>"$TMP/$name.err" &
  PID=$!
  for _ in $(seq 600); do
    if [ "$lines" -gt 0 ]; then
      [ "$(grep -c '"win"' "$TMP/$name.out" || true)" -ge "$lines" ] && break
    else
      grep -q 'scene---game' "$dir/unpark.log" 2>/dev/null && break
    fi
    sleep 0.05
  done
  kill -s "$sig" "$PID"
  local rc=0
  wait "$PID" || rc=$?
  PID=
  [ "$rc" -eq 0 ] || fail "$name: exited $rc after SIG$sig"
  "$BIN/unpark-tool" record get basedata --data-dir "$dir" >"$TMP/$name.save" 2>/dev/null ||
    fail "$name: nothing saved"
  python3 - "$TMP/$name.out" "$TMP/$name.save" <<'PY' || fail "$name: the save lost a reported level"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if '"win"' in l]
save = json.loads(json.load(open(sys.argv[2])))
won = [r for r in rows if r["win"] and r["key"].startswith("0_")]
assert save["ordinarylv"] >= len(won), (save["ordinarylv"], len(won))
if rows:
    assert save["coin"] >= rows[-1]["coin"], (save["coin"], rows[-1]["coin"])
PY
}

run autoplay-term TERM 3 --headless --autoplay 500
run autoplay-int INT 2 --headless --autoplay 500
run frames-term TERM 0 --headless --frames 100000000
echo "ok"
