#!/usr/bin/env bash
# Under an open results window nothing below it takes a press: a first level won through start-up,
# then the level's Restart button and the rest of the bottom strip pressed while the window shows,
# then Next. The record afterwards is the one a plain win and Next leave: the level advanced once,
# each bar stepped once and the coins as they were.
# usage: window_results_input.sh BIN_DIR SOURCE_DIR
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

shot() {  # shot NAME FRAMES SCRIPT PROBES: a fresh data folder per run; prints the probe JSON
  xvfb-run -a -s "-screen 0 1024x1400x24" "$BIN/unpark" --data-dir "$WORK/$1" --screenshot "$WORK/$1.png" \
    --frames "$2" --size 720x1280 --script "$3" --probe-node "$4" 2>"$WORK/$1.log" \
    || fail "$1: unpark exited with $? ($(tail -n1 "$WORK/$1.log"))"
}
centre() {  # centre JSON NODE: "x y" of a probed node
  python3 -c 'import json,sys; p={q["node"]: q["screen"] for q in json.loads(sys.argv[1])["probes"]}; print(*p[sys.argv[2]])' "$1" "$2"
}
flick() {  # flick FRAME X Y DX DY: a drag of four steps, y measured from the bottom
  local f=$1 x=$2 y=$3 dx=$4 dy=$5
  echo "$f down $x $y"
  for i in 1 2 3 4; do echo "$((f + 2 * i)) move $((x + dx * i / 4)) $((y + dy * i / 4))"; done
  echo "$((f + 9)) up $((x + dx)) $((y + dy))"
}
press() { echo "$1 down $2 $3"; echo "$(($1 + 4)) up $2 $3"; }

# Where the two cars of the first level and its Restart button stand once it is shown.
: > "$WORK/none.txt"
cars=$(shot cars 190 "$WORK/none.txt" 'car#0,car#1,resetBtn')
read -r x0 y0 <<<"$(centre "$cars" 'car#0')"
read -r x1 y1 <<<"$(centre "$cars" 'car#1')"
read -r rx ry <<<"$(centre "$cars" resetBtn)"
{ flick 200 "$x1" "$y1" 80 0; flick 260 "$x0" "$y0" 0 84; } > "$WORK/win.txt"

# The results window's Next button, once the win has settled.
open=$(shot open 600 "$WORK/win.txt" 'btns0/btn6')
read -r nx ny <<<"$(centre "$open" 'btns0/btn6')"
start_coin=$("$BIN/unpark-tool" record get basedata --data-dir "$WORK/open" |
             python3 -c 'import json,sys; d=json.load(sys.stdin); d=json.loads(d) if isinstance(d,str) else d; print(d["coin"])')

{
  cat "$WORK/win.txt"
  press 620 "$rx" "$ry"
  f=640
  for x in 60 180 300 420 540 660; do press $f $x "$ry"; f=$((f + 8)); done
  press 700 "$nx" "$ny"
} > "$WORK/pressed.txt"
shot pressed 900 "$WORK/pressed.txt" 'resetBtn' >/dev/null

python3 - "$("$BIN/unpark-tool" record get basedata --data-dir "$WORK/pressed")" "$start_coin" <<'PY' || fail "record check"
import json, sys
d = json.loads(sys.argv[1])
d = json.loads(d) if isinstance(d, str) else d
got = {k: d[k] for k in ['lv', 'ordinarylv', 'resultSkinCount', 'resultCoinCount', 'coin']}
want = {'lv': 1, 'ordinarylv': 1, 'resultSkinCount': 1, 'resultCoinCount': 1, 'coin': int(sys.argv[2])}
assert got == want, f'after one win and presses under its window the record has {got}, not {want}'
print('one win, one step of each bar; presses under the window changed nothing')
PY
