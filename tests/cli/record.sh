#!/usr/bin/env bash
# unpark-tool record: list, get and set the stored preferences of a data folder.
set -u
BIN="$1"
TOOL="$BIN/unpark-tool"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
fails=0
check() {  # name, expected, actual
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1: expected [$2] got [$3]"
    fails=$((fails + 1))
  fi
}

# Reading a folder with no store fails and creates nothing.
out="$("$TOOL" record list --data-dir "$DIR/none" 2>"$DIR/err")"; rc=$?
check "list without a store exits 1" 1 "$rc"
check "list without a store prints nothing" "" "$out"
grep -q "no stored preferences" "$DIR/err" || { echo "FAIL list: no message"; fails=$((fails + 1)); }
[[ -e "$DIR/none/prefs.sqlite3" ]] && { echo "FAIL list created a store"; fails=$((fails + 1)); }

# Set stores the text as it is, quotes and all.
text='{"coin":12,"language":"it'"'"'s \"x\"; DROP TABLE prefs;"}'
"$TOOL" record set basedata "$text" --data-dir "$DIR/d" >/dev/null; rc=$?
check "set exits 0" 0 "$rc"
"$TOOL" record set a.key "" --data-dir "$DIR/d" >/dev/null
check "list" '["a.key","basedata"]' "$("$TOOL" record list --data-dir "$DIR/d")"

got="$("$TOOL" record get basedata --data-dir "$DIR/d")"; rc=$?
check "get exits 0" 0 "$rc"
# The output is one JSON string holding exactly the stored text.
back="$(printf '%s' "$got" | python3 -c 'import json,sys; s=json.load(sys.stdin); assert isinstance(s,str); sys.stdout.write(s)')"
check "get gives back the text" "$text" "$back"
check "get of an empty value" '""' "$("$TOOL" record get a.key --data-dir "$DIR/d")"

out="$("$TOOL" record get missing --data-dir "$DIR/d" 2>"$DIR/err")"; rc=$?
check "get of a missing key exits 1" 1 "$rc"
check "get of a missing key prints nothing" "" "$out"
grep -q "no stored value" "$DIR/err" || { echo "FAIL get missing: no message"; fails=$((fails + 1)); }

"$TOOL" record frob --data-dir "$DIR/d" >/dev/null 2>&1; check "unknown sub-command exits 1" 1 "$?"
"$TOOL" record set onlykey --data-dir "$DIR/d" >/dev/null 2>&1; check "set without text exits 1" 1 "$?"

[[ $fails -eq 0 ]] && echo "record: all checks passed"
exit $((fails > 0))
