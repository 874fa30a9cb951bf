#!/usr/bin/env bash
# The window renders a shipped level under a virtual X server: the picture is not blank, and the
# pixel at each probed car's centre has that car's colour, from the angled and the top-down camera.
# usage: screenshot.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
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

for cam in 0 1; do
  png="$WORK/shot$cam.png"
  out=$(xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/data" --screenshot "$png" \
        --level 0_5 --camera "$cam" --frames 60 --size 540x960 --probe-node 'car#0,car#1,car#2,car#3') \
    || fail "camera $cam: unpark exited with $?"
  [ -s "$png" ] || fail "camera $cam: no picture written"
  python3 - "$png" "$out" "$cam" "$SRC" <<'PY' || fail "camera $cam: picture check"
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[4], "tests", "cli", "data"))
from png_rgba import read_png

png, report, cam = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3]
w, h, rows = read_png(png)
assert (w, h) == (540, 960), f'size {w}x{h}'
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
print(f'camera {cam}: {len(colours)} colours, probes ok')
PY
done

# Bad input is refused with a message, not a crash.
if xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/data" --screenshot "$WORK/y.png" \
     --level 9_99 --frames 1 2>"$WORK/err"; then fail "--level 9_99 accepted"; fi
grep -q "9_99" "$WORK/err" || fail "no message for an unknown level"
if "$BIN/unpark" --screenshot "$WORK/x.png" --size 10x10 2>"$WORK/err"; then fail "--size 10x10 accepted"; fi
grep -q -- "--size" "$WORK/err" || fail "no message for a bad --size"
echo "screenshot: ok"
