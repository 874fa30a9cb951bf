#!/usr/bin/env python3
"""Writes the scenery skins' town pieces under assets/model/scenery/: for each skin a row block per
side of the lot (top/s0, bottom/s0, left/s0, right/s0) and a ground plane (ground/ground).

Each block has a hidden "bg" child whose scale x 10 is its footprint, which the game reads to line
the blocks up. The top row stands far from the camera and may be tall; the bottom row stands in
front of the lot and stays low so it never hides the cars. Run from the repository root."""
import json
import os

ROOT = os.path.join("assets", "model", "scenery")


def box(name, pos, size, color, rot=None):
    n = {"name": name, "pos": pos, "mesh": {"shape": "box", "size": size, "color": color}}
    if rot:
        n["rot"] = rot
    return n


def shape(kind, name, pos, size, color, rot=None):
    n = {"name": name, "pos": pos, "mesh": {"shape": kind, "size": size, "color": color}}
    if rot:
        n["rot"] = rot
    return n


def house(name, x, z, w, d, h, wall, roof, door="#8a5a3c", snow=False):
    """A house with a pitched roof (a box turned 45 degrees), a door and two windows facing -z."""
    kids = [
        box("wall", [0, h / 2, 0], [w, h, d], wall),
        box("roof", [0, h, 0], [w * 1.08, w * 0.5, w * 0.5], roof, [0, 0, 45]) if w <= d
        else box("roof", [0, h, 0], [w * 1.05, d * 0.55, d * 0.55], roof, [45, 0, 0]),
        box("door", [0, 0.35, -d / 2 - 0.01], [0.35, 0.7, 0.04], door),
        box("win0", [-w * 0.3, h * 0.6, -d / 2 - 0.01], [0.3, 0.3, 0.04], "#bfe8ff"),
        box("win1", [w * 0.3, h * 0.6, -d / 2 - 0.01], [0.3, 0.3, 0.04], "#bfe8ff"),
    ]
    if snow:
        kids.append(box("snowcap", [0, h + 0.05, 0], [w * 1.1, 0.12, d * 0.9], "#ffffff"))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def tower(name, x, z, w, d, h, wall, top):
    """A flat-roofed block with rows of windows facing -z."""
    kids = [box("wall", [0, h / 2, 0], [w, h, d], wall), box("roof", [0, h + 0.05, 0], [w * 1.02, 0.1, d * 1.02], top)]
    rows = int(h / 0.8)
    for r in range(rows):
        for c in (-1, 1):
            kids.append(box("win%d_%d" % (r, c + 1), [c * w * 0.25, 0.6 + r * 0.8, -d / 2 - 0.01],
                            [w * 0.3, 0.35, 0.04], "#cfefff"))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def shop(name, x, z, w, d, wall, awning, sign):
    return {"name": name, "pos": [x, 0, z], "children": [
        box("wall", [0, 0.8, 0], [w, 1.6, d], wall),
        box("roof", [0, 1.65, 0], [w * 1.04, 0.1, d * 1.04], "#f4f1ea"),
        box("window", [0, 0.6, -d / 2 - 0.01], [w * 0.7, 0.6, 0.04], "#cfefff"),
        box("awning", [0, 1.1, -d / 2 - 0.2], [w * 0.9, 0.08, 0.45], awning, [-15, 0, 0]),
        box("sign", [0, 1.85, -d / 2 + 0.1], [w * 0.6, 0.35, 0.08], sign),
    ]}


def tree(name, x, z, s=1.0, leaf="#4cbf4c", trunk="#8a5a3c"):
    return {"name": name, "pos": [x, 0, z], "children": [
        shape("cylinder", "trunk", [0, 0.3 * s, 0], [0.2 * s, 0.6 * s, 0.2 * s], trunk),
        shape("sphere", "leaves", [0, 0.9 * s, 0], [0.9 * s, 0.9 * s, 0.9 * s], leaf),
    ]}


def pine(name, x, z, s=1.0, leaf="#2f8f4e", snow=False):
    kids = [shape("cylinder", "trunk", [0, 0.2 * s, 0], [0.18 * s, 0.4 * s, 0.18 * s], "#7a4a2c"),
            shape("cone", "low", [0, 0.7 * s, 0], [0.9 * s, 0.8 * s, 0.9 * s], leaf),
            shape("cone", "high", [0, 1.2 * s, 0], [0.65 * s, 0.7 * s, 0.65 * s], leaf)]
    if snow:
        kids.append(shape("cone", "snowtip", [0, 1.45 * s, 0], [0.35 * s, 0.3 * s, 0.35 * s], "#ffffff"))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def palm(name, x, z):
    kids = [shape("cylinder", "trunk", [0, 0.8, 0], [0.16, 1.6, 0.16], "#b98a55")]
    for i, a in enumerate((0, 72, 144, 216, 288)):
        kids.append(box("leaf%d" % i, [0, 1.6, 0], [0.18, 0.05, 1.1], "#3fbf5a", [20, a, 0]))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def fence(name, x, z, length, color="#ffffff", along_x=True):
    kids = []
    posts = max(2, int(length / 1.15) + 1)
    for i in range(posts):
        off = -length / 2 + i * length / (posts - 1)
        kids.append(box("post%d" % i, [off, 0.2, 0] if along_x else [0, 0.2, off], [0.08, 0.4, 0.08], color))
    rail = [length, 0.06, 0.05] if along_x else [0.05, 0.06, length]
    kids.append(box("rail0", [0, 0.3, 0], rail, color))
    kids.append(box("rail1", [0, 0.15, 0], rail, color))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def hedge(name, x, z, length, along_x=True, color="#3aa84a"):
    size = [length, 0.4, 0.4] if along_x else [0.4, 0.4, length]
    return box(name, [x, 0.2, z], size, color)


def flowers(name, x, z, colors):
    kids = []
    for i, c in enumerate(colors):
        kids.append(shape("sphere", "f%d" % i, [-0.4 + i * 0.4, 0.12, (i % 2) * 0.2 - 0.1], [0.2, 0.2, 0.2], c))
    return {"name": name, "pos": [x, 0, z], "children": kids}


def fountain(name, x, z):
    return {"name": name, "pos": [x, 0, z], "children": [
        shape("cylinder", "basin", [0, 0.15, 0], [1.6, 0.3, 1.6], "#d8dde6"),
        shape("cylinder", "water", [0, 0.31, 0], [1.4, 0.02, 1.4], "#5cc8ff"),
        shape("cylinder", "column", [0, 0.6, 0], [0.25, 0.6, 0.25], "#d8dde6"),
        {"name": "rotate", "pos": [0, 0.95, 0], "children": [
            shape("sphere", "spray0", [0.25, 0, 0], [0.2, 0.3, 0.2], "#9fe4ff"),
            shape("sphere", "spray1", [-0.25, 0, 0], [0.2, 0.3, 0.2], "#9fe4ff"),
            shape("sphere", "spray2", [0, 0, 0.25], [0.2, 0.3, 0.2], "#9fe4ff"),
        ]},
    ]}


def windmill(name, x, z, wall="#f2e6d0"):
    return {"name": name, "pos": [x, 0, z], "children": [
        shape("cylinder", "body", [0, 1.0, 0], [1.0, 2.0, 1.0], wall),
        shape("cone", "cap", [0, 2.3, 0], [1.1, 0.6, 1.1], "#d04a3a"),
        {"name": "hub", "pos": [0, 1.8, -0.6], "rot": [-90, 0, 0], "children": [
            {"name": "rotate", "children": [
                box("blade0", [0, 0, 0], [0.2, 0.04, 2.4], "#fafafa"),
                box("blade1", [0, 0, 0], [2.4, 0.04, 0.2], "#fafafa"),
            ]}]},
    ]}


def lamp(name, x, z):
    return {"name": name, "pos": [x, 0, z], "children": [
        shape("cylinder", "pole", [0, 0.6, 0], [0.08, 1.2, 0.08], "#4a4f5a"),
        shape("sphere", "light", [0, 1.25, 0], [0.22, 0.22, 0.22], "#fff2a8"),
    ]}


def bench(name, x, z, rot=0):
    return {"name": name, "pos": [x, 0, z], "rot": [0, rot, 0], "children": [
        box("seat", [0, 0.25, 0], [0.9, 0.06, 0.3], "#b5763c"),
        box("back", [0, 0.45, 0.13], [0.9, 0.3, 0.05], "#b5763c"),
        box("leg0", [-0.35, 0.12, 0], [0.06, 0.24, 0.25], "#4a4f5a"),
        box("leg1", [0.35, 0.12, 0], [0.06, 0.24, 0.25], "#4a4f5a"),
    ]}


def hut(name, x, z, wall, roof):
    return {"name": name, "pos": [x, 0, z], "children": [
        box("wall", [0, 0.5, 0], [1.4, 1.0, 1.2], wall),
        shape("cone", "roof", [0, 1.35, 0], [2.0, 0.8, 2.0], roof),
    ]}


def block(name, w, d, children, heading=0):
    """A row block of footprint w x d (x by z before turning); the hidden "bg" marks it."""
    node = {"name": name, "children": [{"name": "bg", "scale": [w / 10.0, 1, d / 10.0],
                                        "mesh": {"shape": "quad", "size": [10, 0.01, 10], "color": "#000000",
                                                 "visible": False}}]}
    node["children"].append({"name": "pave", "pos": [0, 0.005, 0],
                             "mesh": {"shape": "quad", "size": [w, 0.01, d], "color": PAVE, "shadow": False}})
    node["children"] += children
    if heading:
        node["rot"] = [0, heading, 0]
    return node


PAVE = "#d9d2c3"

# Each theme: the ground colour, and makers of its four blocks. Top and bottom blocks are 5 wide;
# left and right blocks are 5 deep (along z) and 4 wide.
def theme_suburb(snow=False, leaf="#4cbf4c"):
    walls = ["#ffd27a", "#ff9c8a", "#9fd8ff", "#c9f59a"]
    roofs = ["#d04a3a", "#4a7fd0", "#8a4ad0", "#d07a3a"]
    tops = [house("house0", -1.2, 0.2, 2.0, 2.0, 1.6, walls[0], roofs[0], snow=snow),
            house("house1", 1.3, 0.3, 1.8, 1.8, 1.3, walls[1], roofs[1], snow=snow),
            pine("pine0", 0.1, -1.2, 0.9, snow=snow) if snow else tree("tree0", 0.1, -1.2, 0.9, leaf),
            fence("fence0", 0, -1.8, 4.6)]
    bottoms = [hedge("hedge0", 0, 0.3, 4.6), tree("tree0", -1.6, -0.3, 0.7, leaf) if not snow else pine("pine0", -1.6, -0.3, 0.7, snow=True),
               flowers("flowers0", 1.2, -0.3, ["#ff5c8a", "#ffd23c", "#ffffff"])]
    sides = [house("house0", 0, -1.0, 2.0, 2.0, 1.5, walls[2], roofs[2], snow=snow),
             pine("pine0", 0.4, 1.4, 1.0, snow=snow) if snow else tree("tree0", 0.4, 1.4, 1.0, leaf),
             fence("fence0", -1.6, 0, 4.6, along_x=False)]
    sides2 = [house("house0", 0, 1.0, 2.0, 2.0, 1.5, walls[3], roofs[3], snow=snow),
              pine("pine0", -0.4, -1.4, 1.0, snow=snow) if snow else tree("tree0", -0.4, -1.4, 1.0, leaf),
              fence("fence0", 1.6, 0, 4.6, along_x=False)]
    return tops, bottoms, sides, sides2


def theme_shops():
    tops = [shop("shop0", -1.3, 0.2, 2.2, 2.0, "#ff8fb1", "#ffffff", "#ff3c6a"),
            shop("shop1", 1.3, 0.2, 2.2, 2.0, "#8fd0ff", "#ffd23c", "#3c7aff"),
            lamp("lamp0", 0, -1.6)]
    bottoms = [bench("bench0", -1.2, 0), lamp("lamp0", 0.3, 0), flowers("flowers0", 1.6, 0, ["#ff5c8a", "#ffd23c"])]
    sides = [shop("shop0", 0, -1.1, 2.2, 2.0, "#ffd27a", "#ff5c5c", "#ff8c1a"), tree("tree0", 0.2, 1.4, 0.9),
             lamp("lamp0", -1.4, 0.6)]
    sides2 = [shop("shop0", 0, 1.1, 2.2, 2.0, "#c9f59a", "#5cc85c", "#2f9f4e"), tree("tree0", -0.2, -1.4, 0.9),
              lamp("lamp0", 1.4, -0.6)]
    return tops, bottoms, sides, sides2


def theme_park():
    tops = [fountain("fountain0", 0, 0.2), tree("tree0", -1.8, 0.4, 1.1), tree("tree1", 1.8, 0.4, 1.0, "#6ad16a")]
    bottoms = [hedge("hedge0", -1.3, 0, 2.0), hedge("hedge1", 1.3, 0, 2.0), bench("bench0", 0, 0.2)]
    sides = [tree("tree0", 0, -1.3, 1.2), bench("bench0", -0.8, 0.6, 90), tree("tree1", 0.5, 1.6, 0.9, "#6ad16a"),
             lamp("lamp0", -1.5, -0.2)]
    sides2 = [tree("tree0", 0, 1.3, 1.2), bench("bench0", 0.8, -0.6, 270), tree("tree1", -0.5, -1.6, 0.9, "#6ad16a"),
              lamp("lamp0", 1.5, 0.2)]
    return tops, bottoms, sides, sides2


def theme_city():
    tops = [tower("tower0", -1.3, 0.3, 2.0, 2.0, 3.6, "#9fb4d8", "#5a6a8a"),
            tower("tower1", 1.3, 0.3, 2.0, 2.0, 2.6, "#f0c27a", "#a07a3a"), lamp("lamp0", 0, -1.6)]
    bottoms = [lamp("lamp0", -1.5, 0), box("bin0", [-0.5, 0.25, 0], [0.4, 0.5, 0.4], "#3c9f5a"),
               bench("bench0", 0.8, 0)]
    sides = [tower("tower0", 0, -1.0, 2.2, 2.2, 3.0, "#d8a0c8", "#7a4a6a"), lamp("lamp0", -1.5, 1.5),
             tree("tree0", 0.3, 1.5, 0.8)]
    sides2 = [tower("tower0", 0, 1.0, 2.2, 2.2, 3.0, "#a0d8c0", "#3a7a5a"), lamp("lamp0", 1.5, -1.5),
              tree("tree0", -0.3, -1.5, 0.8)]
    return tops, bottoms, sides, sides2


def theme_beach():
    tops = [hut("hut0", -1.2, 0.3, "#f5deb3", "#e8a04a"), hut("hut1", 1.3, 0.3, "#ffe8c8", "#d0704a"),
            palm("palm0", 0.1, -1.0)]
    bottoms = [palm("palm0", -1.6, 0), shape("cone", "umbrella", [0, 0.9, 0], [1.2, 0.3, 1.2], "#ff5c5c"),
               shape("cylinder", "pole", [0, 0.45, 0], [0.06, 0.9, 0.06], "#ffffff"),
               box("towel", [1.2, 0.02, 0], [0.6, 0.02, 1.0], "#3cc8ff")]
    sides = [hut("hut0", 0, -1.1, "#f5deb3", "#e8a04a"), palm("palm0", 0.3, 1.3), palm("palm1", -1.2, 0.4)]
    sides2 = [hut("hut0", 0, 1.1, "#ffe8c8", "#d0704a"), palm("palm0", -0.3, -1.3), palm("palm1", 1.2, -0.4)]
    return tops, bottoms, sides, sides2


def theme_garden():
    tops = [windmill("windmill0", -1.2, 0.3, "#ffe8f0"), flowers("flowers0", 1.2, -0.8, ["#ff5c8a", "#ffd23c", "#b05cff"]),
            house("house0", 1.4, 0.6, 1.6, 1.6, 1.2, "#fff0c8", "#ff7aa8")]
    bottoms = [flowers("flowers0", -1.4, 0, ["#ff5c8a", "#ffd23c", "#ffffff"]),
               flowers("flowers1", 0.2, 0, ["#b05cff", "#ff8c1a", "#ff5c8a"]), hedge("hedge0", 1.6, 0, 1.2)]
    sides = [flowers("flowers0", 0, -1.5, ["#ff5c8a", "#ffd23c", "#b05cff"]), tree("tree0", 0, 0.2, 1.0, "#ff9ccf"),
             flowers("flowers1", 0, 1.6, ["#ffffff", "#ff8c1a", "#ff5c8a"])]
    sides2 = [flowers("flowers0", 0, 1.5, ["#ff5c8a", "#ffd23c", "#b05cff"]), tree("tree0", 0, -0.2, 1.0, "#ff9ccf"),
              flowers("flowers1", 0, -1.6, ["#ffffff", "#ff8c1a", "#ff5c8a"])]
    return tops, bottoms, sides, sides2


def theme_farm():
    barn = {"name": "barn", "pos": [-1.1, 0, 0.3], "children": [
        box("wall", [0, 0.8, 0], [2.2, 1.6, 2.0], "#d0443a"),
        box("roof", [0, 1.6, 0], [2.3, 1.1, 1.1], "#f4f1ea", [45, 0, 0]),
        box("door", [0, 0.5, -1.01], [0.8, 1.0, 0.04], "#ffffff")]}
    tops = [barn, windmill("windmill0", 1.5, 0.3), fence("fence0", 0, -1.7, 4.6, "#c9a070")]
    bottoms = [fence("fence0", 0, 0.3, 4.6, "#c9a070"), shape("cylinder", "hay0", [-1.2, 0.3, -0.3], [0.6, 0.6, 0.6], "#e8c85a", [0, 0, 90]),
               shape("cylinder", "hay1", [1.0, 0.3, -0.3], [0.6, 0.6, 0.6], "#e8c85a", [0, 0, 90])]
    sides = [tree("tree0", 0, -1.3, 1.1), fence("fence0", -1.5, 0, 4.6, "#c9a070", along_x=False),
             shape("cylinder", "silo", [0.3, 1.1, 1.2], [1.0, 2.2, 1.0], "#b8c4d0")]
    sides2 = [tree("tree0", 0, 1.3, 1.1), fence("fence0", 1.5, 0, 4.6, "#c9a070", along_x=False),
              shape("cylinder", "silo", [-0.3, 1.1, -1.2], [1.0, 2.2, 1.0], "#b8c4d0")]
    return tops, bottoms, sides, sides2


def theme_winter_city():
    def capped(t):
        t["children"].append(box("snowcap", [0, t["children"][0]["mesh"]["size"][1] + 0.12, 0],
                                 [t["children"][0]["mesh"]["size"][0] * 1.04, 0.1, t["children"][0]["mesh"]["size"][2] * 1.04],
                                 "#ffffff"))
        return t
    tops = [capped(tower("tower0", -1.3, 0.3, 2.0, 2.0, 3.0, "#c8a0a0", "#8a5a5a")),
            capped(tower("tower1", 1.3, 0.3, 2.0, 2.0, 2.2, "#a0b8d8", "#5a6a8a")), pine("pine0", 0, -1.5, 0.9, snow=True)]
    bottoms = [pine("pine0", -1.6, 0, 0.8, snow=True), lamp("lamp0", -0.4, 0),
               shape("sphere", "snowman0", [0.8, 0.25, 0], [0.5, 0.5, 0.5], "#ffffff"),
               shape("sphere", "snowman1", [0.8, 0.65, 0], [0.35, 0.35, 0.35], "#ffffff"),
               shape("cone", "nose", [0.8, 0.65, -0.2], [0.08, 0.2, 0.08], "#ff8c1a", [-90, 0, 0]),
               pine("pine1", 1.8, 0.2, 0.7, snow=True)]
    sides = [capped(tower("tower0", 0, -1.0, 2.2, 2.2, 2.6, "#d8c8a0", "#8a7a4a")), pine("pine0", 0.3, 1.5, 1.0, snow=True),
             lamp("lamp0", -1.5, 1.2)]
    sides2 = [capped(tower("tower0", 0, 1.0, 2.2, 2.2, 2.6, "#a0d0c8", "#4a7a6a")), pine("pine0", -0.3, -1.5, 1.0, snow=True),
              lamp("lamp0", 1.5, -1.2)]
    return tops, bottoms, sides, sides2


THEMES = {
    2006: (theme_suburb(), "#7fd36a"),
    2001: (theme_shops(), "#8bd970"),
    2007: (theme_park(), "#72cf64"),
    2030: (theme_winter_city(), "#eef6ff"),
    2002: (theme_suburb(snow=True, leaf="#2f8f4e"), "#e4f0fa"),
    2004: (theme_beach(), "#f3dca0"),
    2003: (theme_city(), "#a8b4c0"),
    2013: (theme_garden(), "#9ee08a"),
    2005: (theme_farm(), "#a8d860"),
}


def write(path, node):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def main():
    for skin, ((tops, bottoms, lefts, rights), grass) in THEMES.items():
        base = os.path.join(ROOT, "scenery%d" % skin)
        write(os.path.join(base, "top", "s0.json"), block("s0", 5, 4, tops))
        write(os.path.join(base, "bottom", "s0.json"), block("s0", 5, 2, bottoms))
        write(os.path.join(base, "left", "s0.json"), block("s0", 4, 5, lefts))
        write(os.path.join(base, "right", "s0.json"), block("s0", 4, 5, rights))
        # A 10 x 10 plane the game stretches under the whole town, a little below the lot.
        write(os.path.join(base, "ground", "ground.json"), {"name": "ground", "children": [
            {"name": "grass", "pos": [0, -0.02, 0],
             "mesh": {"shape": "quad", "size": [10, 0.01, 10], "color": grass, "shadow": False}}]})


if __name__ == "__main__":
    main()
