#!/usr/bin/env python3
"""Writes the starter level set (assets/config/mapJson.json) and checks level maps.

  starter_maps.py write [OUT]   generate the starter levels (deterministic seeds) and write them
  starter_maps.py check [FILE]  check every map: pieces inside the lot, no overlaps, and the lot
                                can be cleared by flicking cars straight out one at a time

Pieces are placed by their anchor (top-left cell of the footprint, cell = column + row * width).
The map angle counts counter-clockwise; the board's heading is (360 - angle) mod 360, and a piece
turned to heading 90 or 270 has its footprint's width and height swapped.
"""
import json
import random
import sys
from pathlib import Path

# Footprint (columns, rows) at heading 0, and whether the motion collides with the piece.
FOOTPRINT = {
    0: (1, 1), 1: (2, 2), 2: (2, 3), 3: (2, 4), 4: (3, 5), 5: (2, 3),
    6: (1, 1), 7: (1, 1), 8: (1, 1), 9: (1, 1), 10: (2, 2), 11: (1, 1), 12: (1, 1),
    13: (1, 1), 14: (1, 1), 15: (1, 1), 16: (1, 1), 17: (4, 4), 18: (1, 1), 19: (2, 2),
    20: (1, 1), 21: (1, 1), 22: (2, 1), 23: (1, 1),
}
CARS = {1, 2, 3, 4, 5}
# Pieces the cars' straight run is tested against (cars are handled apart).
BLOCKERS = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 21, 22}
CAR3 = 4

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_MAP = ROOT / "assets" / "config" / "mapJson.json"


def heading(angle):
    return (360 - angle) % 360


def size(t, angle):
    w, h = FOOTPRINT[t]
    return (h, w) if heading(angle) in (90, 270) else (w, h)


def cells(t, idx, angle, width):
    w, h = size(t, angle)
    c0, r0 = idx % width, idx // width
    return [(c, r) for r in range(r0, r0 + h) for c in range(c0, c0 + w)]


def inside(t, idx, angle, width, height):
    w, h = size(t, angle)
    c0, r0 = idx % width, idx // width
    return 0 <= idx < width * height and c0 + w <= width and r0 + h <= height


def exit_paths(t, idx, angle, width, height):
    """Cells swept by the car on its way to each lot edge along its axis (two paths)."""
    w, h = size(t, angle)
    c0, r0 = idx % width, idx // width
    if heading(angle) in (0, 180):
        cols = range(c0, c0 + w)
        up = [(c, r) for r in range(0, r0) for c in cols]
        down = [(c, r) for r in range(r0 + h, height) for c in cols]
        return [up, down]
    rows = range(r0, r0 + h)
    left = [(c, r) for c in range(0, c0) for r in rows]
    right = [(c, r) for c in range(c0 + w, width) for r in rows]
    return [left, right]


def clear_order(level):
    """Greedy flick-out order. Removing a car only frees cells, so greedy is complete.
    Returns (order of tile indexes, rounds) or None when some car can never leave."""
    width, height = level["width"], level["height"]
    tiles = list(level["tiles"].values())
    blocked = set()
    for tl in tiles:
        if tl["t"] in BLOCKERS:
            blocked.update(cells(tl["t"], tl["i"], tl["a"], width))
    cars = {k: tl for k, tl in enumerate(tiles) if tl["t"] in CARS}
    occ = {k: set(cells(tl["t"], tl["i"], tl["a"], width)) for k, tl in cars.items()}
    order, rounds = [], 0
    while cars:
        taken = set().union(*occ.values()) | blocked
        free = []
        for k, tl in cars.items():
            others = taken - occ[k]
            if any(not (set(p) & others) for p in exit_paths(tl["t"], tl["i"], tl["a"], width, height)):
                free.append(k)
        if not free:
            return None
        rounds += 1
        for k in free:
            order.append(k)
            del cars[k]
            del occ[k]
    return order, rounds


def check_level(key, level):
    errors = []
    for member in ("key", "width", "height", "bossToLv", "limitTime", "limitStep",
                   "starStep3", "starStep2", "starStep1", "tiles"):
        if member not in level:
            errors.append(f"{key}: missing member {member}")
    if errors:
        return errors
    width, height = level["width"], level["height"]
    seen = {}
    for name, tl in level["tiles"].items():
        for member in ("t", "i", "a", "c", "rs"):
            if member not in tl:
                errors.append(f"{key} tile {name}: missing member {member}")
        if any(m not in tl for m in ("t", "i", "a")):
            continue
        t, idx, a = tl["t"], tl["i"], tl["a"]
        if t not in FOOTPRINT or a % 90:
            errors.append(f"{key} tile {name}: bad type {t} or angle {a}")
            continue
        if not inside(t, idx, a, width, height):
            errors.append(f"{key} tile {name}: footprint leaves the {width}x{height} lot")
            continue
        for cell in cells(t, idx, a, width):
            if cell in seen:
                errors.append(f"{key} tile {name}: overlaps tile {seen[cell]} at {cell}")
            seen[cell] = name
        if t == 15 and not tl.get("rs"):
            errors.append(f"{key} tile {name}: pedestrian without a route")
    mode = int(key.split("_")[0])
    cars = [tl for tl in level["tiles"].values() if tl.get("t") in CARS]
    if not cars:
        errors.append(f"{key}: no cars")
    if mode == 1 and level["limitStep"] <= 0:
        errors.append(f"{key}: a challenge level needs a move limit")
    if level["limitStep"] > 0 and level["starStep3"] <= 0:
        errors.append(f"{key}: starStep3 must be above 0")
    if level["starStep2"] > level["starStep3"]:
        errors.append(f"{key}: starStep2 above starStep3")
    if mode == 2 and not any(tl["t"] == CAR3 for tl in cars):
        errors.append(f"{key}: a rescue level needs the big car")
    if not errors:
        solved = clear_order(level)
        if solved is None:
            errors.append(f"{key}: cannot be cleared by straight flicks")
        elif 0 < level["limitStep"] < len(cars):
            errors.append(f"{key}: move limit {level['limitStep']} below {len(cars)} cars")
    return errors


# ---- generation ---------------------------------------------------------------------------

def place_random(rng, width, height, n_cars, n_barriers, car_weights, big_car=False):
    tiles = []
    taken = set()

    def try_put(t, angle, idx):
        if not inside(t, idx, angle, width, height):
            return False
        cs = set(cells(t, idx, angle, width))
        if cs & taken:
            return False
        taken.update(cs)
        tiles.append({"t": t, "i": idx, "a": angle, "c": rng.randint(1, 3) if t in CARS else 0,
                      "rs": {}})
        return True

    if big_car:
        for _ in range(200):
            a = rng.choice((0, 90, 180, 270))
            w, h = size(CAR3, a)
            # keep the big car away from the edges so that it must be dug out
            c = rng.randint(1, max(1, width - w - 1))
            r = rng.randint(1, max(1, height - h - 1))
            if try_put(CAR3, a, c + r * width):
                break
    types = [t for t, _ in car_weights]
    weights = [wt for _, wt in car_weights]
    attempts = 0
    while sum(1 for tl in tiles if tl["t"] in CARS and tl["t"] != CAR3) < n_cars and attempts < 5000:
        attempts += 1
        t = rng.choices(types, weights)[0]
        a = rng.choice((0, 90, 180, 270))
        try_put(t, a, rng.randrange(width * height))
    attempts = 0
    while sum(1 for tl in tiles if tl["t"] in BLOCKERS) < n_barriers and attempts < 5000:
        attempts += 1
        try_put(rng.choice((6, 7, 8, 9)), 0, rng.randrange(width * height))
    return tiles


def make_level(key, seed, width, height, n_cars, rounds, n_barriers=0, big_car=False,
               car_weights=((1, 2), (2, 5), (3, 2)), limit_time=0, slack=3, star3=None,
               boss_to_lv=0, all_both_ways=False):
    """Searches seeds from `seed` until a board clears in exactly `rounds` flick rounds."""
    for s in range(seed, seed + 20000):
        rng = random.Random(s)
        tiles = place_random(rng, width, height, n_cars, n_barriers, car_weights, big_car)
        cars = [tl for tl in tiles if tl["t"] in CARS]
        if len(cars) != n_cars + (1 if big_car else 0):
            continue
        if n_barriers and sum(1 for tl in tiles if tl["t"] in BLOCKERS) != n_barriers:
            continue
        level = {"key": key, "width": width, "height": height, "bossToLv": boss_to_lv,
                 "limitTime": limit_time, "limitStep": 0, "starStep3": 0, "starStep2": 0,
                 "starStep1": 0, "tiles": {str(i): tl for i, tl in enumerate(tiles)}}
        solved = clear_order(level)
        if solved is None or solved[1] != rounds:
            continue
        if big_car:
            # the big car must not be free at the start: it is the one to rescue
            big_k = next(k for k, tl in enumerate(tiles) if tl["t"] == CAR3)
            if _free_at_start(level, big_k):
                continue
        if all_both_ways and not _all_free_both_ways(level):
            continue
        n = len(cars)
        level["limitStep"] = n + slack
        level["starStep3"] = star3 if star3 is not None else max(1, slack - 1)
        level["starStep2"] = max(0, min(level["starStep3"] - 1, slack // 2))
        level["starStep1"] = 0
        return level
    raise SystemExit(f"no board found for {key}")


def _free_at_start(level, k):
    width, height = level["width"], level["height"]
    tiles = list(level["tiles"].values())
    tl = tiles[k]
    others = set()
    for j, o in enumerate(tiles):
        if j != k and (o["t"] in CARS or o["t"] in BLOCKERS):
            others.update(cells(o["t"], o["i"], o["a"], width))
    return any(not (set(p) & others) for p in exit_paths(tl["t"], tl["i"], tl["a"], width, height))


def _all_free_both_ways(level):
    width, height = level["width"], level["height"]
    tiles = list(level["tiles"].values())
    for k, tl in enumerate(tiles):
        others = set()
        for j, o in enumerate(tiles):
            if j != k:
                others.update(cells(o["t"], o["i"], o["a"], width))
        if any(set(p) & others for p in exit_paths(tl["t"], tl["i"], tl["a"], width, height)):
            return False
    return True


def starter_levels():
    levels = []
    # Ordinary levels: a gentle ramp from two free cars to small knots with barriers.
    # 0_0 is laid out by hand: the first lesson, two cars that each leave with one flick,
    # whichever way they are flicked.
    levels.append({"key": "0_0", "width": 6, "height": 8, "bossToLv": 0, "limitTime": 0,
                   "limitStep": 5, "starStep3": 2, "starStep2": 1, "starStep1": 0,
                   "tiles": {"0": {"t": 2, "i": 13, "a": 0, "c": 1, "rs": {}},
                             "1": {"t": 2, "i": 33, "a": 270, "c": 2, "rs": {}}}})
    levels.append(make_level("0_1", 200, 6, 8, 3, 2, car_weights=((2, 3), (1, 1)), slack=3))
    levels.append(make_level("0_2", 300, 6, 8, 4, 2, slack=3))
    levels.append(make_level("0_3", 400, 6, 9, 5, 2, slack=4))
    levels.append(make_level("0_4", 500, 6, 9, 6, 3, slack=4))
    levels.append(make_level("0_5", 600, 7, 9, 7, 3, slack=4))
    levels.append(make_level("0_6", 700, 7, 9, 7, 3, n_barriers=2, slack=4))
    levels.append(make_level("0_7", 800, 7, 10, 8, 3, n_barriers=2, slack=4))
    levels.append(make_level("0_8", 900, 7, 10, 9, 4, n_barriers=2, slack=5))
    levels.append(make_level("0_9", 1000, 8, 10, 10, 4, n_barriers=3, slack=5, limit_time=150))
    # Challenge levels: tighter move limits, three stars only for a clean run.
    levels.append(make_level("1_0", 1100, 7, 9, 8, 3, n_barriers=1, slack=3, star3=3))
    levels.append(make_level("1_1", 1200, 7, 10, 10, 4, n_barriers=2, slack=3, star3=3))
    levels.append(make_level("1_2", 1300, 8, 10, 12, 4, n_barriers=2, slack=3, star3=3,
                             limit_time=120))
    # Rescue levels: the big car is walled in and must reach the road in time.
    levels.append(make_level("2_0", 1400, 7, 10, 5, 2, big_car=True, slack=4, limit_time=60))
    levels.append(make_level("2_1", 1500, 8, 10, 7, 3, big_car=True, n_barriers=1, slack=4,
                             limit_time=75))
    # Boss levels: big lots full of cars, with a generous clock.
    levels.append(make_level("3_0", 1600, 8, 11, 13, 4, n_barriers=2, slack=6, limit_time=240,
                             boss_to_lv=14))
    levels.append(make_level("3_1", 1700, 8, 11, 14, 4, n_barriers=3, slack=6, limit_time=240,
                             boss_to_lv=19))
    levels.append(make_level("3_2", 1800, 9, 12, 16, 5, n_barriers=3, slack=6, limit_time=270,
                             boss_to_lv=24))
    return levels


def dump(data):
    """One level per block, one piece per line: readable diffs when a level changes."""
    lines = ["{"]
    for n, (key, lv) in enumerate(data.items()):
        head = ", ".join(f"{json.dumps(k)}: {json.dumps(v)}" for k, v in lv.items() if k != "tiles")
        tiles = ",\n".join(f"   {json.dumps(name)}: {json.dumps(tl)}" for name, tl in lv["tiles"].items())
        sep = "," if n + 1 < len(data) else ""
        lines.append(f" {json.dumps(key)}: {{{head}, \"tiles\": {{\n{tiles}\n }}}}{sep}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def write(out):
    data = {lv["key"]: lv for lv in starter_levels()}
    problems = [e for k, lv in data.items() for e in check_level(k, lv)]
    if problems:
        raise SystemExit("\n".join(problems))
    out.write_text(dump(data))
    print(f"wrote {len(data)} levels to {out}")


def check(path):
    data = json.loads(path.read_text())
    problems = []
    for key, lv in data.items():
        if "_" not in key:
            problems.append(f"{key}: level key without an underscore")
            continue
        problems += check_level(key, lv)
    for mode in range(4):
        keys = sorted(int(k.split("_")[1]) for k in data if k.startswith(f"{mode}_"))
        if keys != list(range(len(keys))):
            problems.append(f"mode {mode}: level numbers are not 0..{len(keys) - 1}")
    if "0_0" not in data:
        problems.append("no first ordinary level 0_0")
    for p in problems:
        print(p)
    print(f"{len(data)} levels checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    cmd = sys.argv[1] if len(sys.argv) > 1 else "check"
    target = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_MAP
    if cmd == "write":
        write(target)
    elif cmd == "check":
        sys.exit(check(target))
    else:
        raise SystemExit(__doc__)
