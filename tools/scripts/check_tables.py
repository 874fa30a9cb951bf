#!/usr/bin/env python3
"""Checks the balance tables in assets/config: headers, cell types, and the links between tables
and with the level maps.

  check_tables.py [CONFIG_DIR]

Reads each table the way the game does: the first non-empty line is a description and is skipped,
the second is the header, the rest are rows keyed by their first cell.
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Column names and types per table, in the order the record classes declare them.
TABLES = {
    "skin": [("id", int), ("mode", int), ("count", float), ("quality", int)],
    "task": [("id", int), ("target", int), ("coin", int), ("ticket", int), ("title", str)],
    "ordinaryLv": [("id", int), ("coin", int), ("count", int)],
    "bossLv": [("id", int), ("coin", int)],
    "bigcarLv": [("id", int), ("coin", int)],
    "difficultyLv": [("id", int), ("unlockCoin", int), ("unlockLevel", int), ("coin", int)],
    "slot": [("id", int), ("rate", int), ("gold", int)],
    "homeHouse": [("id", int), ("homeId", int), ("no", int), ("lv", int), ("upcoin", int),
                  ("upad", int), ("exp", int), ("putcoin", int)],
    "homeUplv": [("id", int), ("minexp", int), ("maxexp", int), ("lv", int), ("unhomeId", int)],
    "extraReward0": [("id", int), ("target", int), ("coin", int), ("ticket", int), ("skin", int)],
    "extraReward1": [("id", int), ("target", int), ("coin", int), ("ticket", int), ("skin", int)],
    "extraReward2": [("id", int), ("target", int), ("coin", int), ("ticket", int), ("skin", int)],
    "christmas": [("id", int), ("needSock", int), ("quotaCount", int), ("coin", int),
                  ("ticket", int), ("skin", int)],
}


def read_table(path, columns, problems):
    text = path.read_text(encoding="utf-8")
    if '"' in text:
        problems.append(f"{path.name}: holds a double quote; the reader would treat it as quoting")
    lines = [ln for ln in text.replace("[Newline]", "\n").split("\n") if ln != ""]
    if len(lines) < 2:
        problems.append(f"{path.name}: needs a description line and a header line")
        return []
    header = [c.strip() for c in lines[1].split(",")]
    names = [n for n, _ in columns]
    if header != names:
        problems.append(f"{path.name}: header {header} is not {names}")
        return []
    rows, seen = [], set()
    for number, line in enumerate(lines[2:], start=3):
        cells = [c.strip() for c in line.split(",")]
        if cells[0] == "":
            continue
        if len(cells) > len(header):
            problems.append(f"{path.name} line {number}: more cells than the header")
            continue
        if len(cells) < len(header):
            problems.append(f"{path.name} line {number}: fewer cells than the header")
        row = {}
        for (name, kind), cell in zip(columns, cells):
            try:
                row[name] = kind(cell) if cell != "" else kind()
            except ValueError:
                problems.append(f"{path.name} line {number}: {name} '{cell}' is not {kind.__name__}")
        if row.get("id") in seen:
            problems.append(f"{path.name} line {number}: id {row.get('id')} repeated")
        seen.add(row.get("id"))
        rows.append(row)
    if not rows:
        problems.append(f"{path.name}: no rows")
    return rows


def contiguous(rows, first, what, problems):
    ids = [r["id"] for r in rows]
    if ids != list(range(first, first + len(ids))):
        problems.append(f"{what}: ids are not {first}..{first + len(ids) - 1} in order")


def main(config):
    problems = []
    t = {}
    for name, columns in TABLES.items():
        path = config / f"{name}.csv"
        if not path.exists():
            problems.append(f"{name}.csv: missing")
            t[name] = []
            continue
        t[name] = read_table(path, columns, problems)

    skins = {r["id"]: r for r in t["skin"]}
    for sid in (1014, 2006, 3001, 4001, 1008, 1002):
        if sid not in skins:
            problems.append(f"skin.csv: skin {sid} missing")
    if 1002 in skins and (skins[1002]["mode"], skins[1002]["quality"]) != (4, 0):
        problems.append("skin.csv: 1002 must be a lottery skin of rarity 0 (second slot spin)")
    for sid, r in skins.items():
        if not 1 <= sid // 1000 <= 4 or r["mode"] not in (1, 2, 3, 4):
            problems.append(f"skin.csv: skin {sid} has a bad kind or mode")
        if r["mode"] == 3 and r["count"] <= 0:
            problems.append(f"skin.csv: level-bar skin {sid} needs a count above 0")
    for kind in (1, 2, 3, 4):
        for mode in (1, 2, 3, 4):
            if not any(s // 1000 == kind and r["mode"] == mode for s, r in skins.items()):
                problems.append(f"skin.csv: no skin of kind {kind} with mode {mode}")

    contiguous(t["slot"], 0, "slot.csv", problems)
    if sum(r["rate"] for r in t["slot"]) <= 0:
        problems.append("slot.csv: weights sum to nothing")
    for r in t["slot"]:
        if r["id"] <= 2 and r["gold"] <= 0:
            problems.append(f"slot.csv: coin prize {r['id']} pays nothing")
        if r["id"] == 6 and r["rate"] != 0:
            problems.append("slot.csv: prize 6 (pedestrian) has no reel symbol; keep its weight 0")

    tasks = {r["id"]: r for r in t["task"]}
    if sorted(tasks) != list(range(1, 8)):
        problems.append("task.csv: tasks 1 to 7 expected")
    if tasks.get(2, {}).get("target") != 15 or tasks.get(5, {}).get("target") != 4:
        problems.append("task.csv: task 2 needs target 15 and task 5 target 4")

    contiguous(t["ordinaryLv"], 1, "ordinaryLv.csv", problems)
    for r in t["ordinaryLv"]:
        if r["count"] <= 0 or r["coin"] <= 0:
            problems.append(f"ordinaryLv.csv: row {r['id']} needs count and coin above 0")

    houses = {(r["homeId"], r["no"], r["lv"]) for r in t["homeHouse"]}
    for home in range(1, 6):
        for no in range(1, 5):
            for lv in range(1, 5):
                if (home, no, lv) not in houses:
                    problems.append(f"homeHouse.csv: city {home} house {no} level {lv} missing")
    total_exp = sum(r["exp"] for r in t["homeHouse"])
    levels = t["homeUplv"]
    for a, b in zip(levels, levels[1:]):
        if b["minexp"] != a["maxexp"]:
            problems.append(f"homeUplv.csv: gap or overlap between levels {a['lv']} and {b['lv']}")
    if levels and (levels[0]["minexp"] != 0 or levels[-1]["maxexp"] <= total_exp):
        problems.append(f"homeUplv.csv: levels must cover experience 0..{total_exp}")
    cities = sorted(r["unhomeId"] for r in levels if r["unhomeId"])
    if cities != [1, 2, 3, 4, 5]:
        problems.append(f"homeUplv.csv: cities unlocked {cities}, expected 1..5 once each")

    for name in ("extraReward0", "extraReward1", "extraReward2", "christmas"):
        for r in t[name]:
            if r.get("skin") and r["skin"] not in skins:
                problems.append(f"{name}.csv: row {r['id']} gives unknown skin {r['skin']}")
    for name in ("extraReward0", "extraReward1", "extraReward2"):
        contiguous(t[name], 1, f"{name}.csv", problems)
        targets = [r["target"] for r in t[name]]
        if targets != sorted(set(targets)) or (targets and targets[0] <= 0):
            problems.append(f"{name}.csv: targets must rise from above 0")

    mapfile = config / "mapJson.json"
    if mapfile.exists():
        maps = json.loads(mapfile.read_text())
        for mode, name in ((1, "difficultyLv"), (2, "bigcarLv"), (3, "bossLv")):
            count = sum(1 for k in maps if k.startswith(f"{mode}_"))
            ids = sorted(r["id"] for r in t[name])
            if ids != list(range(1, count + 1)):
                problems.append(f"{name}.csv: ids {ids} do not match the {count} maps of mode {mode}")
        n_ord = sum(1 for k in maps if k.startswith("0_"))
        for r in t["difficultyLv"]:
            if r["unlockLevel"] > n_ord:
                problems.append(f"difficultyLv.csv: row {r['id']} unlocks at level {r['unlockLevel']}"
                                f" beyond the {n_ord} ordinary levels")

    for p in problems:
        print(p)
    print(f"{len(TABLES)} tables checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "assets" / "config"))
