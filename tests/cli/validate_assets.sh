#!/usr/bin/env bash
# validate checks what the game needs: every template, picture and sound decodes, the language
# table reads, the pop-ups a level's end opens are packaged, and a table's rows are whole. Each
# damage is named by its file.
# usage: validate_assets.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
TOOL="$BIN/unpark-tool"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every damage goes into one copy of the tree, each to a file of its own, and one validate run must
# name them all: proving the shipped levels is the slow part of validate, and no damage touches them.
rm -rf "$TMP/tree"
cp -r "$SRC/assets" "$TMP/tree"
: > "$TMP/wants"
damage() {  # what, shell edit run in the copied tree, text the problem starts with
  local what=$1 edit=$2 want=$3
  (cd "$TMP/tree" && eval "$edit") || fail "$what: the edit failed"
  printf '%s\t%s\n' "$what" "$want" >> "$TMP/wants"
}

damage "garbage template" 'printf "\x89garbage{" > prefabs/hintui.json' "prefabs/hintui.json"
damage "language table" 'printf "\n\"never closed" >> config/language.csv' "config/language: "
damage "missing pop-up" 'rm prefabs/resultui.json' "prefabs/resultui: missing"
damage "garbage picture" 'printf "\x89PNG\r\n\x1a\ngarbage" > Sprite2Atlas/atlas/home_0.png' \
  "Sprite2Atlas/atlas/home_0.png: does not decode as PNG"
damage "garbage sound" 'head -c 300 audio/click.ogg > audio/x && mv audio/x audio/click.ogg' \
  "audio/click.ogg: does not decode as Ogg Vorbis"
# A short row is named at its row and column, not as columns missing from the header.
damage "short row" "sed -i '5s/^\\([^,]*,[^,]*\\),.*/\\1/' config/skin.csv" \
  'config/skin.csv:5:3: the row ends after 2 of 4 cells; column "count" has no cell'
# The reels have no symbol for a pedestrian piece, so the table may not give that prize weight.
damage "weighted prize without a symbol" "sed -i 's/^6,0,0/6,5,0/' config/slot.csv" "config/slot: prize id 6 has rate 5"
damage "a skin with no look" "sed -i '/\"1002\": \[/,/\]/d' config/skinPalette.json" "config/skin: skin 1002 has neither"
rc=0
timeout 300 "$TOOL" validate "$TMP/tree" >"$TMP/v.json" 2>"$TMP/err" || rc=$?
[ "$rc" -eq 1 ] || fail "validate of the damaged tree exited $rc ($(head -c 300 "$TMP/err"))"
python3 - "$TMP/v.json" "$TMP/wants" <<'PY' || fail "$(head -c 1200 "$TMP/v.json")"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["ok"] is False, r
missed = [what for what, want in (l.rstrip("\n").split("\t") for l in open(sys.argv[2]))
          if not any(p.startswith(want) for p in r["problems"])]
assert not missed, f"not reported: {missed}"
PY
grep -q "missing from the header" "$TMP/v.json" && fail "short row: reported as a missing column: $(cat "$TMP/v.json")"
echo "ok"
