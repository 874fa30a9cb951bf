#!/usr/bin/env bash
# The stand-in services end to end through autoplay: consent decides whether any ad is asked for,
# banner and interstitials follow the pacing, a rewarded skip pays only when the ad rewarded, and
# no id or key of the settings file reaches the data folder.
# usage: services.sh BIN_DIR SOURCE_DIR
set -euo pipefail
BIN=$1
SRC=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() {  # run NAME LEVELS SCRIPT_JSON
  printf '%s\n' "$3" >"$TMP/$1.json"
  "$BIN/unpark" --headless --autoplay "$2" --data-dir "$TMP/$1" --services "$TMP/$1.json" >"$TMP/$1.out" 2>"$TMP/$1.err" ||
    fail "$1: autoplay exited $? ($(tail -3 "$TMP/$1.err"))"
}

# Without --services nothing changes: no stand-ins, no call log.
"$BIN/unpark" --headless --autoplay 2 --data-dir "$TMP/plain" >/dev/null 2>&1 || fail "plain autoplay exited $?"
[ ! -e "$TMP/plain/services-calls.jsonl" ] || fail "a call log without --services"

# A script that does not fit stops the game before it starts, naming the place.
printf '{"consent": {"answer": "maybe"}}' >"$TMP/bad.json"
if "$BIN/unpark" --headless --autoplay 1 --data-dir "$TMP/bad" --services "$TMP/bad.json" 2>"$TMP/bad.err"; then
  fail "a bad script was accepted"
fi
grep -q "consent.answer" "$TMP/bad.err" || fail "the bad script's place is not named: $(cat "$TMP/bad.err")"

# services.json in the data folder stands for --services; one that does not fit is said in the log
# and the game runs with the desktop rules.
mkdir -p "$TMP/folder" "$TMP/badfolder"
printf '{}' >"$TMP/folder/services.json"
printf '{"ads": 1}' >"$TMP/badfolder/services.json"
for d in folder badfolder; do
  "$BIN/unpark" --headless --autoplay 1 --data-dir "$TMP/$d" >/dev/null 2>&1 || fail "$d: autoplay exited $?"
done
[ -s "$TMP/folder/services-calls.jsonl" ] || fail "services.json in the data folder was not used"
[ ! -e "$TMP/badfolder/services-calls.jsonl" ] || fail "a bad services.json turned the stand-ins on"
grep -q "services.json: ads: needs an object" "$TMP/badfolder/unpark.log" || fail "the bad services.json is not named in the log"

run denied 6 '{"consent": {"answer": "denied"}}'
run granted 30 '{"ads": {"interstitial": {"revenue": 0.004}, "banner": {"revenue": 0.001}, "rewarded": {"revenue": 0.01}}}'
run reward 5 '{"ads": {"rewarded": {"show": [{"reward": 1.5}]}}, "player": {"skipByAd": [3], "after": 2}}'
run dismiss 5 '{"ads": {"rewarded": {"show": [{"dismiss": 1.5}]}}, "player": {"skipByAd": [3], "after": 2}}'

python3 - "$TMP" "$SRC/assets/config/services.json" <<'PY' || fail "see above"
import json, os, sys
tmp, settings = sys.argv[1], json.load(open(sys.argv[2]))
def calls(name):
    return [json.loads(l) for l in open(os.path.join(tmp, name, "services-calls.jsonl"))]
def levels(name):
    return [json.loads(l) for l in open(os.path.join(tmp, name + ".out")) if '"key"' in l]
def ad_calls(cs, call, kind=None):
    return [c for c in cs if c["service"] == "mediation" and c["call"] == call and (kind is None or c["args"].get("kind") == kind)]

# Consent denied: the game plays on, and no ad is loaded or shown, nothing is bid for.
d = calls("denied")
assert any(c["call"] == "FormAnswered" and c["args"] == {"granted": False} for c in d), d
assert not ad_calls(d, "Load") and not ad_calls(d, "Show") and not ad_calls(d, "CreateBanner"), ad_calls(d, "Load")
assert not [c for c in d if c["service"] == "bidding"]
assert not [c for c in d if c["call"] == "LogEvent"], "an event went out without consent"
assert all(l["win"] for l in levels("denied")) and len(levels("denied")) == 6

# Consent granted: nothing is asked for before the answer; the banner shows; interstitials come
# no sooner than forty counted seconds apart.
g = calls("granted")
answered = next(c["t"] for c in g if c["call"] == "FormAnswered")
assert all(c["t"] >= answered for c in ad_calls(g, "Load")), "an ad was asked for before consent"
assert ad_calls(g, "ShowBanner"), "no banner"
shows = [c["t"] for c in ad_calls(g, "Show", "interstitial")]
assert len(shows) >= 2, shows
assert shows[0] >= 40 and all(b - a >= 40 for a, b in zip(shows, shows[1:])), shows
assert len(levels("granted")) == 30 and all(l["win"] for l in levels("granted"))
# Analytics goes out only after the answer, with the modes as words and the one-time events once.
assert all(c["t"] >= answered for c in g if c["call"] == "LogEvent"), "an event went out before consent"
import re
events = [json.loads(l)["event"] for l in open(os.path.join(tmp, "granted", "events.jsonl"))]
for prefix in ("start_loading", "swipe_screen", "onegamefps", "onelogintime"):
    assert len([e for e in events if e.startswith(prefix)]) == 1, (prefix, events)
level_events = [e for e in events if re.match(r"(start|finish)_lv_", e)]
assert all(re.fullmatch(r"(start|finish)_lv_(ordinary|diffculty|bigcar|boss)_[0-9]+", e) for e in level_events), level_events
starts = [int(e.rsplit("_", 1)[1]) for e in level_events if e.startswith("start_lv_ordinary_")]
assert starts[:20] == list(range(1, 21)), starts
# The cars out of the very first level, counted from 1.
outs = [int(e[len("onelvoutcar"):]) for e in events if e.startswith("onelvoutcar")]
assert outs and outs == list(range(1, len(outs) + 1)), outs

# A rewarded skip pays once when the ad rewarded and nothing when it was dismissed.
for name, pays in (("reward", True), ("dismiss", False)):
    log = open(os.path.join(tmp, name, "unpark.log")).read()
    assert log.count("ad:closed REWARD pays\n") == (1 if pays else 0), name
    assert log.count("ad:closed REWARD pays nothing") == (0 if pays else 1), name
    assert [c for c in calls(name) if c["service"] == "player"], name
lv = {n: {l["key"]: l for l in levels(n)} for n in ("reward", "dismiss")}
# The paid skip ends the third level when the ad closes (2 s in, 1.5 s on screen); the dismissed
# one is played to its end. The next level is played in full either way.
assert lv["reward"]["0_2"]["frames"] <= 60 * 4 < lv["dismiss"]["0_2"]["frames"], (lv["reward"]["0_2"], lv["dismiss"]["0_2"])
assert lv["reward"]["0_3"]["frames"] > 60 * 4 and lv["reward"]["0_3"]["moves"] > 0, lv["reward"]["0_3"]

# No id or key of the settings file anywhere in the data folders.
secrets = [v for k, v in settings.items() if k not in ("_note", "mediationPlatform", "testDevices")]
secrets += settings["testDevices"]["devices"]
for root, _, files in os.walk(tmp):
    for f in files:
        if f.endswith(".json") or f.endswith(".out") or f.endswith(".err"):
            continue
        data = open(os.path.join(root, f), "rb").read()
        for s in secrets:
            assert s.encode() not in data, (os.path.join(root, f), s)
PY
for n in denied granted reward dismiss; do
  grep -qF -f <(python3 -c "
import json,sys; s=json.load(open(sys.argv[1]))
print('\n'.join([v for k,v in s.items() if k not in ('_note','mediationPlatform','testDevices')]+s['testDevices']['devices']))" "$SRC/assets/config/services.json") "$TMP/$n.err" &&
    fail "$n: an id or key reached the log on stderr"
done
exit 0
