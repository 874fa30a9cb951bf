#!/usr/bin/env bash
# unpark --gallery renders every screen at the three window sizes with an index page, and finds
# every text on them in its box and clear of the others (it exits 1 and names the picture if not).
# usage: gallery.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
. "$SRC/tests/cli/lib/window.sh"

out=$(xvfb-run -a -s "-screen 0 2400x2400x24" "$BIN/unpark" --gallery "$WORK/g" 2>"$WORK/err") ||
  fail "the gallery found problems or failed: $(cat "$WORK/err")"
[ -s "$WORK/g/index.html" ] || fail "no index page"
# Every shot at each of the three sizes, as many as it says it made.
pngs=$(ls "$WORK/g"/*.png | wc -l)
said=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["pictures"])' "$out")
[ "$pngs" -eq "$said" ] && [ $((pngs % 3)) -eq 0 ] && [ "$pngs" -ge 69 ] ||
  fail "$pngs pictures written, $said reported"
for shot in skins slot loss challenges sign tasks christmas home homesel homepop reward boxtip; do
  grep -q "${shot}_720x1280.png" "$WORK/g/index.html" || fail "the index does not show $shot"
done
for size in 720x1280 1080x2400 1280x720; do
  grep -q "level_$size.png" "$WORK/g/index.html" || fail "the index does not show level_$size.png"
done
# The check looked at real texts: the playing screen and the results window have several each.
python3 - "$WORK/g/.runs" <<'PY' || fail "the text check saw too few texts"
import json, sys, os
for shot in ("level", "win", "settings", "loss", "challenges", "tasks", "sign", "christmas", "home"):
    for size in ("720x1280", "1080x2400", "1280x720"):
        r = json.load(open(os.path.join(sys.argv[1], f"{shot}_{size}.json")))
        assert r["texts"] >= 4, (shot, size, r)
PY
echo "$out" | grep -q '"problems": 0' || fail "unexpected summary: $out"
