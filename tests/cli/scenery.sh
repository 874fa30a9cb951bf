#!/usr/bin/env bash
# Every lot stands in a town: in a rendered level, the picture above, below, left and right of the
# lot holds scenery (houses, shops, paving), not only grass and road. A small and a large lot,
# portrait, tall and landscape.
# usage: scenery.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
. "$SRC/tests/cli/lib/window.sh"

# The largest lot among the shipped ordinary levels.
BIG=$(python3 - "$SRC/assets/config/mapJson.json" <<'PY'
import json, sys
maps = json.load(open(sys.argv[1]))
best = max((m['width'] * m['height'], k) for k, m in maps.items() if k.startswith('0_'))
print(best[1])
PY
)

for run in "0_5 720x1280" "$BIG 720x1280" "0_5 1280x720" "$BIG 1080x2400"; do
  set -- $run
  level=$1 size=$2
  png="$WORK/$level-$size.png"
  xvfb-run -a -s "-screen 0 1400x2500x24" "$BIN/unpark" --data-dir "$WORK/data" --screenshot "$png" \
    --level "$level" --frames 90 --size "$size" >/dev/null || fail "$level $size: unpark exited with $?"
  PYTHONPATH="$SRC/tests/cli/lib" python3 - "$png" "$level $size" <<'PY' || fail "$level $size: scenery check"
import sys
from collections import Counter
from pngread import read_png

w, h, rows = read_png(sys.argv[1])
px = lambda x, y: tuple(rows[y][x * 4:x * 4 + 3])
counts = Counter(px(x, y) for y in range(0, h, 8) for x in range(0, w, 8))
dist = lambda a, b: max(abs(p - q) for p, q in zip(a, b))
greens = [c for c, _ in counts.most_common() if c[1] > c[0] + 40 and c[1] > c[2] + 40]
greys = [c for c, _ in counts.most_common() if max(c) - min(c) < 16 and max(c) < 110]
grass, road = greens[0], greys[0]

def town(c):
    # Not grass (lit or in shade), not asphalt, not a neutral grey or white (road lines, kerbs).
    return (dist(c, grass) > 45 and not (c[1] > c[0] + 25 and c[1] > c[2] + 25 and c[1] < grass[1])
            and dist(c, road) > 30 and max(c) - min(c) >= 10)

# The lot's floor: the commonest light blue-grey; its bounding box is the lot.
floors = [c for c, _ in counts.most_common() if c[2] > c[0] + 5 and 130 < c[0] < 215 and max(c) - min(c) < 40]
floor = floors[0]
lot = [(x, y) for y in range(0, h, 4) for x in range(0, w, 4) if dist(px(x, y), floor) <= 6]
# Trimmed: a few pixels elsewhere (a lit kerb, a window) can share the floor's colour.
xs, ys = sorted(x for x, _ in lot), sorted(y for _, y in lot)
cut = len(lot) // 200
x0, x1, y0, y1 = xs[cut], xs[-1 - cut], ys[cut], ys[-1 - cut]
bands = {
    'top': [(x, y) for y in range(0, y0, 3) for x in range(0, w, 3)],
    'bottom': [(x, y) for y in range(y1 + 1, h, 3) for x in range(0, w, 3)],
    'left': [(x, y) for y in range(y0, y1 + 1, 3) for x in range(0, x0, 3)],
    'right': [(x, y) for y in range(y0, y1 + 1, 3) for x in range(x1 + 1, w, 3)],
}
for side, pts in bands.items():
    assert pts, f'{sys.argv[2]}: the lot fills the picture to its {side} edge'
    share = sum(town(px(x, y)) and dist(px(x, y), floor) > 12 for x, y in pts) / len(pts)
    assert share >= 0.03, f'{sys.argv[2]}: {side} of the lot is bare ({share:.1%} town pixels)'
    print(f'{sys.argv[2]}: {side} {share:.0%}')
PY
done
echo "scenery: ok"
