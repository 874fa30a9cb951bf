#!/usr/bin/env bash
# The window renders a shipped level under a virtual X server: the picture is not blank, and the
# pixel at each probed car's centre has that car's colour, from the angled and the top-down camera.
# usage: screenshot.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
. "$SRC/tests/cli/lib/window.sh"

# The third picture is larger than the 3-D view's buffer and multisampled: the view is drawn
# reduced, resolved and stretched, and its last frame (the same scene as the one before) reuses
# the buffer instead of drawing it again.
for run in "0 540x960" "1 540x960" "0 720x1280 --msaa 4"; do
  read -r cam size more <<< "$run"
  png="$WORK/shot$cam-$size.png"
  out=$(xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/data" --screenshot "$png" \
        --level 0_5 --camera "$cam" --frames 60 --size "$size" $more --probe-node 'car#0,car#1,car#2,car#3') \
    || fail "camera $cam $size: unpark exited with $?"
  [ -s "$png" ] || fail "camera $cam $size: no picture written"
  PYTHONPATH="$SRC/tests/cli/lib" python3 - "$png" "$out" "$cam" "$size" <<'PY' || fail "camera $cam $size: picture check"
import json, sys
from pngread import read_png

png, report, cam, size = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3], sys.argv[4]
w, h, rows = read_png(png)
assert f'{w}x{h}' == size, f'size {w}x{h}'
colours = set()
for y in range(0, h, 4):
    for x in range(0, w, 4):
        r, g, b = rows[y][x * 4:x * 4 + 3]
        colours.add((r >> 4, g >> 4, b >> 4))
assert len(colours) >= 24, f'only {len(colours)} distinct colours: blank picture?'
assert len(report['probes']) == 4, report
for p in report['probes']:
    x, y = p['screen']
    assert 0 <= x < w and 0 <= y < h, f"{p['node']} off screen at {x},{y}"
    r, g, b = rows[h - 1 - y][x * 4:x * 4 + 3]
    assert [r, g, b] == p['pixel'], f"{p['node']}: reported {p['pixel']}, file has {[r, g, b]}"
    diff = max(abs(a - e) for a, e in zip((r, g, b), p['color']))
    assert diff <= 40, f"{p['node']}: pixel {[r, g, b]} is not its colour {p['color']} (camera {cam})"
print(f'camera {cam} {size}: {len(colours)} colours, probes ok')
PY
done

# Bad input is refused with a message, not a crash.
if xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/data" --screenshot "$WORK/y.png" \
     --level 9_99 --frames 1 2>"$WORK/err"; then fail "--level 9_99 accepted"; fi
grep -q "9_99" "$WORK/err" || fail "no message for an unknown level"
if "$BIN/unpark" --screenshot "$WORK/x.png" --size 10x10 2>"$WORK/err"; then fail "--size 10x10 accepted"; fi
grep -q -- "--size" "$WORK/err" || fail "no message for a bad --size"
echo "screenshot: ok"
