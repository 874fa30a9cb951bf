#!/usr/bin/env python3
"""Writes the gift box, the boosters' models (UFO, flying creature, superman) and their effects
(weather clouds, laser and smoke, the town's snow and petals) from primitive shapes, in the game's
bright style. Run from the repository root."""
import json
import os
import random


def m(kind, name, pos, size, color, rot=None, active=None, shadow=None):
    n = {"name": name, "pos": pos, "mesh": {"shape": kind, "size": size, "color": color}}
    if rot:
        n["rot"] = rot
    if active is not None:
        n["active"] = active
    if shadow is not None:
        n["mesh"]["shadow"] = shadow
    return n


def node(name, children, pos=None, rot=None, active=None):
    n = {"name": name, "children": children}
    if pos:
        n["pos"] = pos
    if rot:
        n["rot"] = rot
    if active is not None:
        n["active"] = active
    return n


def write(path, data, compact=False):
    path = os.path.join("assets", path + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        # The particle fields are long lists of one shape: one line per particle keeps them short.
        if compact:
            f.write(json.dumps(data, separators=(",", ":")).replace("},{", "},\n{"))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def giftbox():
    bone = node("Bone", [
        m("box", "box", [0, 0.3, 0], [0.75, 0.6, 0.75], "#ffd23c"),
        m("box", "ribbon0", [0, 0.3, 0], [0.16, 0.62, 0.77], "#ff3c8a"),
        m("box", "ribbon1", [0, 0.3, 0], [0.77, 0.62, 0.16], "#ff3c8a"),
        node("lid", [
            m("box", "cap", [0, 0, 0], [0.84, 0.16, 0.84], "#ffe066"),
            m("box", "band0", [0, 0, 0], [0.17, 0.18, 0.86], "#ff3c8a"),
            m("box", "band1", [0, 0, 0], [0.86, 0.18, 0.17], "#ff3c8a"),
            m("sphere", "bow0", [-0.14, 0.16, 0], [0.28, 0.22, 0.16], "#ff3c8a"),
            m("sphere", "bow1", [0.14, 0.16, 0], [0.28, 0.22, 0.16], "#ff3c8a"),
        ], pos=[0, 0.64, 0]),
    ])
    return {"name": "giftbox", "children": [bone], "clips": {
        "hit": {"length": 0.5, "loop": False, "tracks": [
            {"path": "Bone", "prop": "scale", "keys": [[0, 1, 1, 1], [0.15, 1.3, 0.8, 1.3], [0.3, 1.2, 1.2, 1.2], [0.5, 0, 0, 0]]},
            {"path": "Bone/lid", "prop": "pos", "keys": [[0, 0, 0.64, 0], [0.3, 0, 1.6, 0]]},
            {"path": "Bone/lid", "prop": "rot", "keys": [[0, 0, 0, 0], [0.3, 0, 90, 35]]},
        ]}}}


def ufo():
    lights = [m("sphere", "light%d" % i, [1.05 * __import__("math").cos(i * 0.785), 1.5, 1.05 * __import__("math").sin(i * 0.785)],
                [0.18, 0.18, 0.18], ["#ffd23c", "#ff5c8a", "#5cf0ff"][i % 3]) for i in range(8)]
    model = node("model", [
        m("cylinder", "disc", [0, 1.5, 0], [2.4, 0.3, 2.4], "#b8c4e0"),
        m("cylinder", "rim", [0, 1.35, 0], [1.6, 0.2, 1.6], "#7a88a8"),
        m("sphere", "dome", [0, 1.75, 0], [1.1, 0.8, 1.1], "#8ff0c8"),
        m("sphere", "pilot", [0, 1.8, 0], [0.4, 0.4, 0.4], "#5cc85c"),
    ] + lights + [
        m("cone", "beam", [0, 0.6, 0], [1.8, 1.2, 1.8], "#fff6a0c0", rot=[180, 0, 0], active=False, shadow=False),
    ])
    return {"name": "ufo", "children": [model], "clips": {
        "hit": {"length": 1.0, "loop": False, "tracks": [
            {"path": "model/beam", "prop": "active", "keys": [[0, 1], [1.0, 0]]},
            {"path": "model", "prop": "rot", "keys": [[0, 0, 0, 0], [1.0, 0, 360, 0]]},
        ]}}}


def fly():
    body = [
        m("sphere", "body", [0, 0, 0], [0.9, 0.7, 1.4], "#7a5cff"),
        m("sphere", "belly", [0, -0.15, 0.1], [0.7, 0.45, 1.0], "#ffd6a0"),
        m("sphere", "head", [0, 0.25, 0.8], [0.6, 0.55, 0.6], "#7a5cff"),
        m("sphere", "eye0", [-0.15, 0.4, 1.05], [0.14, 0.14, 0.1], "#ffffff"),
        m("sphere", "eye1", [0.15, 0.4, 1.05], [0.14, 0.14, 0.1], "#ffffff"),
        m("cone", "beak", [0, 0.2, 1.15], [0.2, 0.3, 0.2], "#ffb03c", rot=[90, 0, 0]),
        node("wing0", [m("box", "feather", [-0.8, 0, 0], [1.6, 0.06, 0.7], "#9f8cff")], pos=[-0.35, 0.1, 0]),
        node("wing1", [m("box", "feather", [0.8, 0, 0], [1.6, 0.06, 0.7], "#9f8cff")], pos=[0.35, 0.1, 0]),
        m("cone", "tail", [0, 0.05, -0.85], [0.5, 0.5, 0.2], "#9f8cff", rot=[-90, 0, 0]),
        node("Bo_1", [m("box", "claw0", [-0.2, 0, 0], [0.06, 0.25, 0.06], "#ffb03c"),
                      m("box", "claw1", [0.2, 0, 0], [0.06, 0.25, 0.06], "#ffb03c")], pos=[0, -0.45, 0]),
    ]
    model = node("model", [node("Root", body, pos=[0, 2.2, 0])])
    flap = [[0, 0, 0, 0], [0.15, 0, 0, 35], [0.3, 0, 0, -25], [0.45, 0, 0, 0]]
    return {"name": "fly", "children": [model], "clips": {
        "hit": {"length": 0.9, "loop": False, "tracks": [
            {"path": "model/Root/wing0", "prop": "rot", "keys": flap + [[0.6, 0, 0, 35], [0.9, 0, 0, 0]]},
            {"path": "model/Root/wing1", "prop": "rot", "keys": [[t, x, y, -z] for t, x, y, z in flap] + [[0.6, 0, 0, -35], [0.9, 0, 0, 0]]},
        ]}}}


def superman():
    root = node("Root", [
        m("capsule", "body", [0, 0, 0], [0.5, 1.1, 0.4], "#3c6aff", rot=[90, 0, 0]),
        m("sphere", "head", [0, 0.05, 0.7], [0.42, 0.42, 0.42], "#ffd0a8"),
        m("box", "hair", [0, 0.22, 0.72], [0.44, 0.12, 0.4], "#2a2a3a"),
        m("box", "cape", [0, 0.2, -0.35], [0.7, 0.05, 1.0], "#ff3c3c", rot=[10, 0, 0]),
        m("box", "belt", [0, 0, -0.2], [0.52, 0.42, 0.1], "#ffd23c"),
        m("box", "badge", [0, 0.21, 0.2], [0.25, 0.02, 0.25], "#ffd23c"),
        node("arm0", [m("capsule", "sleeve", [0, 0, 0.35], [0.16, 0.7, 0.16], "#3c6aff", rot=[90, 0, 0]),
                      m("sphere", "fist", [0, 0, 0.72], [0.2, 0.2, 0.2], "#ffd0a8")], pos=[-0.32, 0, 0.35]),
        node("arm1", [m("capsule", "sleeve", [0, 0, 0.35], [0.16, 0.7, 0.16], "#3c6aff", rot=[90, 0, 0]),
                      m("sphere", "fist", [0, 0, 0.72], [0.2, 0.2, 0.2], "#ffd0a8")], pos=[0.32, 0, 0.35]),
        m("capsule", "legs", [0, 0, -0.85], [0.4, 0.8, 0.3], "#ff3c3c", rot=[90, 0, 0]),
    ], pos=[0, 1.2, 0])
    # Larger than life, so the hero reads from the game's camera.
    return {"name": "superman", "scale": [1.5, 1.5, 1.5], "children": [node("model", [root])], "clips": {
        "hit": {"length": 2.0, "loop": False, "tracks": [
            {"path": "model/Root", "prop": "pos", "keys": [[0, 0, 1.2, 0], [0.1, 0, 1.2, -0.2], [1.8, 0, 1.2, -0.2], [2.0, 0, 1.2, 0]]},
            {"path": "model/Root/arm0", "prop": "rot", "keys": [[0, 0, 0, 0], [0.1, -10, 0, 0], [2.0, 0, 0, 0]]},
            {"path": "model/Root/arm1", "prop": "rot", "keys": [[0, 0, 0, 0], [0.1, -10, 0, 0], [2.0, 0, 0, 0]]},
        ]}}}


def cloud(name, color, hit_children, height=4.0):
    puffs = [m("sphere", "puff%d" % i, p, s, color, shadow=False) for i, (p, s) in enumerate([
        ([0, 0, 0], [1.6, 1.1, 1.4]), ([-0.9, -0.15, 0.1], [1.2, 0.9, 1.1]), ([0.9, -0.1, -0.1], [1.3, 0.9, 1.1]),
        ([0.2, 0.35, 0.3], [1.1, 0.9, 1.0])])]
    return {"name": name, "lifetime": 0, "children": [
        node("cloud", puffs, pos=[0, height, 0]),
        node("hit", hit_children, active=False),
    ]}


def bolt():
    pts = [(0, 3.5, 0), (0.3, 2.7, 0), (-0.2, 1.9, 0), (0.25, 1.0, 0), (0, 0.2, 0)]
    kids = []
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0]
        ang = __import__("math").degrees(__import__("math").atan2(b[0] - a[0], a[1] - b[1]))
        kids.append(m("box", "seg%d" % i, mid, [0.14, 0.9, 0.14], "#fff23c", rot=[0, 0, ang], shadow=False))
    kids.append(m("sphere", "flash", [0, 0.2, 0], [0.8, 0.2, 0.8], "#fffbc8", shadow=False))
    return kids


def snowflakes(count, spread, top, seed, color="#ffffff", size=0.16):
    rnd = random.Random(seed)
    return [m("sphere", "flake%d" % i, [rnd.uniform(-spread, spread), rnd.uniform(0.3, top), rnd.uniform(-spread, spread)],
              [size, size, size], color, shadow=False) for i in range(count)]


def drops(count, spread, top, seed):
    rnd = random.Random(seed)
    return [m("box", "drop%d" % i, [rnd.uniform(-spread, spread), rnd.uniform(0.5, top), rnd.uniform(-spread, spread)],
              [0.05, 0.3, 0.05], "#5cb8ff", shadow=False) for i in range(count)]


def falling(name, children, spread_y, length):
    """Children in a layer that falls and starts again ("fall" clip, looped)."""
    return {"name": name, "lifetime": 0, "children": [node("layer", children)], "clips": {
        "fall": {"length": length, "loop": True, "tracks": [
            {"path": "layer", "prop": "pos", "keys": [[0, 0, 0, 0], [length, 0, -spread_y, 0]]}]}}}


def main():
    write("model/giftbox/giftbox", giftbox())
    write("model/other/ufo/ufo", ufo())
    write("model/other/fly/fly", fly())
    write("model/other/superman/superman", superman())
    write("eff/weather/lightning", cloud("lightning", "#7a7f99", bolt()))
    write("eff/weather/snow", cloud("snow", "#e8f2ff", snowflakes(24, 1.2, 3.5, 3), 4.0))
    write("eff/weather/rain", cloud("rain", "#8fa0b8", drops(20, 0.8, 2.8, 5), 3.2))
    write("eff/jiguang/jiguang", {"name": "jiguang", "lifetime": 3.5, "children": [
        m("box", "beam", [0, 0, 20], [0.18, 0.18, 40], "#ff2a4a", shadow=False),
        m("box", "glow", [0, 0, 20], [0.4, 0.4, 40], "#ff9cb0", shadow=False),
        m("sphere", "muzzle", [0, 0, 0], [0.5, 0.5, 0.5], "#fff0f4", shadow=False)]})
    write("eff/jiguang/yanwu", {"name": "yanwu", "lifetime": 2, "children": [
        m("sphere", "puff%d" % i, p, [0.5, 0.4, 0.5], "#c8c8d0", shadow=False)
        for i, p in enumerate([[0, 0.1, 0], [0.25, 0.35, 0.1], [-0.2, 0.5, -0.1], [0.05, 0.75, 0.05]])]})
    # Over the whole town: the effect is placed at the town's centre and drifts down for ever.
    flakes = snowflakes(60, 22, 16, 11, size=0.25)
    write("eff/snow/snow", falling("snow", flakes + [dict(f, name=f["name"] + "b", pos=[f["pos"][0], f["pos"][1] + 8, f["pos"][2]]) for f in flakes], 8, 6), compact=True)
    petals = [dict(p, mesh=dict(p["mesh"], shape="box", size=[0.22, 0.04, 0.16])) for p in
              snowflakes(50, 22, 14, 17, "#ff9ccf")]
    write("eff/flower/flower", falling("flower", petals + [dict(p, name=p["name"] + "b", pos=[p["pos"][0], p["pos"][1] + 7, p["pos"][2]]) for p in petals], 7, 8), compact=True)


if __name__ == "__main__":
    main()
