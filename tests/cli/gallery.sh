#!/usr/bin/env bash
# unpark --gallery renders every screen at the three window sizes with an index page, and finds
# every text on them in its box and clear of the others (it exits 1 and names the picture if not).
# usage: gallery.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed"
  exit 0
fi
if [ ! -x "$BIN/unpark" ] || ! ldd "$BIN/unpark" | grep -q libSDL2; then
  echo "skipped: unpark was built without a window"
  exit 0
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(xvfb-run -a -s "-screen 0 2400x2400x24" "$BIN/unpark" --gallery "$WORK/g" 2>"$WORK/err") ||
  fail "the gallery found problems or failed: $(cat "$WORK/err")"
[ -s "$WORK/g/index.html" ] || fail "no index page"
pngs=$(ls "$WORK/g"/*.png | wc -l)
[ "$pngs" -eq 33 ] || fail "expected 33 pictures, got $pngs"
for size in 720x1280 1080x2400 1280x720; do
  grep -q "level_$size.png" "$WORK/g/index.html" || fail "the index does not show level_$size.png"
done
# The check looked at real texts: the playing screen and the results window have several each.
python3 - "$WORK/g/.runs" <<'PY' || fail "the text check saw too few texts"
import json, sys, os
for shot in ("level", "win", "settings"):
    for size in ("720x1280", "1080x2400", "1280x720"):
        r = json.load(open(os.path.join(sys.argv[1], f"{shot}_{size}.json")))
        assert r["texts"] >= 4, (shot, size, r)
PY
echo "$out" | grep -q '"problems": 0' || fail "unexpected summary: $out"
