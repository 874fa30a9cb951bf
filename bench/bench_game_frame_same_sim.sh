#!/usr/bin/env bash
# Checks that a change to the frame path leaves the simulation as it was: runs `sim --until-end`,
# `sim --until-end --events` and `autoplay` over every shipped level with two builds and diffs them.
#   bench/bench_game_frame_same_sim.sh BASE_BUILD_DIR NEW_BUILD_DIR [JOBS]
set -euo pipefail
base=$1 new=$2 jobs=${3:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
maps=$root/assets/config/mapJson.json
out=$(mktemp -d)
keys=$(python3 -c "import json,sys; print('\n'.join(json.load(open(sys.argv[1]))))" "$maps")
run() {  # build-dir tag key
  local tool=$1/bin/unpark-tool dir=$out/$2
  "$tool" sim "$maps" "$3" --until-end >"$dir/$3.sim" 2>&1 || echo "exit $?" >>"$dir/$3.sim"
  "$tool" sim "$maps" "$3" --until-end --events >"$dir/$3.events" 2>&1 || echo "exit $?" >>"$dir/$3.events"
  "$tool" autoplay "$maps" "$3" >"$dir/$3.autoplay" 2>&1 || echo "exit $?" >>"$dir/$3.autoplay"
}
export -f run
export out maps
mkdir -p "$out/base" "$out/new"
for tag in base new; do
  dir=$base; [ "$tag" = new ] && dir=$new
  echo "$keys" | xargs -P "$jobs" -I{} bash -c "run '$dir' $tag {}"
done
n=$(echo "$keys" | wc -l)
if diff -rq "$out/base" "$out/new" >/dev/null; then
  echo "same: $n levels, sim, events and autoplay byte-identical ($out)"
else
  diff -rq "$out/base" "$out/new" | head -20
  echo "DIFFERENT (outputs kept in $out)"
  exit 1
fi
