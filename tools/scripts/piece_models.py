#!/usr/bin/env python3
"""Writes the car and pedestrian models under assets/model/ from a few shape recipes.

Run from the repository root: python3 tools/scripts/piece_models.py
Each car keeps the frame the game reads (the outer "car" node with its inner "car", "top", "tail"
and the collider clips) and only its inner body is rebuilt, in its colour from CAR_COLOURS.

The colours keep two families apart, so that they hold in greyscale and for colour-blind players:
car bodies are saturated, either deep (lightness 40 to 56) or light (77 to 86), never the lot's grey
in between; obstacles are white (above 95) or charcoal (below 30), never a car's colour. The skins'
palette (assets/config/skinPalette.json) is written from SKIN_BODIES by the same rules.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "model")

TYRE = "#23262d"
HUB = "#d5dbe3"
GLASS = "#35506e"
TRIM = "#2b2f3a"
HEAD = "#fff4c2"
TAIL = "#ff3b30"

# Obstacles: white and charcoal only, apart from small details.
WHITE = "#f4f4f0"
CHARCOAL = "#30343c"
BLACK = "#1e2127"

# Base car skin: (size, colour variant) -> body colour.
CAR_COLOURS = {
    ("2_2", 0): "#f03c30", ("2_2", 1): "#fccc3c", ("2_2", 2): "#3078f0",
    ("2_3", 0): "#54e484", ("2_3", 1): "#d86000", ("2_3", 2): "#a854f0",
    ("2_4", 0): "#e44884", ("2_4", 1): "#00d8fc", ("2_4", 2): "#f0cc30",
}
RESCUE_COLOUR = "#fcc00c"
GIFT_COLOUR = "#f03c30"

# Recoloured car skins: three body colours each (one per colour variant), the roof a lighter tint
# unless given.
SKIN_BODIES = {
    1001: ["#3078f0", "#2460cc", "#84ccfc"],
    1002: ["#e44884", "#c8307a", "#fca8f0"],
    1003: ["#fcb43c", "#d86000", "#ffc870"],
    1004: ["#00d8fc", "#0088a8", "#2cd4f4"],
    1005: ["#f0c030", "#fcb430", "#fccc48"],
    1006: ["#f6cc30", "#f0c818", "#e4cc54"],
    1007: ["#009078", "#007a66", "#54d8a8"],
    1008: ["#f0483c", "#cc3c24", "#f03c6c"],
    1015: ["#60e46c", "#1f8a3a", "#6ce478"],
    1021: ["#6c6078", "#716488", "#7a6e8a"],
}
SKIN_ROOFS = {1021: ["#f2c230", "#e0a81a", "#ffd95a"]}

# Pedestrians: the base shirt, and the shirt and skin tone of each recoloured pedestrian skin.
SHIRT = "#e44884"
ROLE_LOOKS = {4002: ("#3078f0", "#ffe0bd"), 4003: ("#60e46c", "#f1c27d"), 4004: ("#fcb43c", "#ffe0bd"),
              4005: ("#9b59d0", "#a86a3a")}


def mesh(shape, size, color, **extra):
    m = {"shape": shape, "size": [round(v, 3) for v in size], "color": color}
    m.update(extra)
    return m


def node(name, pos, m=None, **extra):
    n = {"name": name, "pos": [round(v, 3) for v in pos]}
    if m:
        n["mesh"] = m
    n.update(extra)
    return n


def lighten(color, k):
    c = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    c = [min(255, int(v + (255 - v) * k)) for v in c]
    return "#%02x%02x%02x" % tuple(c)


def shadow(w, l):
    # A soft-cornered decal a little wider than the body, so the car sits on the ground.
    return [node("shadow", [0, 0.012, 0], mesh("roundbox", [w + 0.24, 0.01, l + 0.24], [0, 0, 0, 0.26], shadow=False))]


def wheels(w, l, inset, radius=0.23):
    out = []
    zs = [-(l / 2 - inset), l / 2 - inset]
    i = 0
    for z in zs:
        for x in (-(w / 2 - 0.07), w / 2 - 0.07):
            out.append(node("wheel%d" % i, [x, radius, z], mesh("cylinder", [2 * radius, 0.2, 2 * radius], TYRE, shadow=False),
                            rot=[0, 0, 90],
                            children=[node("hub", [0, 0, 0], mesh("box", [radius, 0.22, radius], HUB,
                                                                   shadow=False))]))
            i += 1
    return out


def lamps(w, l, top, head_w=0.3):
    """Lamps on the body's top edge, a little proud of it, so the camera above sees which end is
    the front (pale headlights) and which the back (red tail lights) whatever the body's colour."""
    out = []
    for x in (-w * 0.3, w * 0.3):
        out.append(node("headlight", [x, top - 0.04, l / 2 - 0.06],
                        mesh("box", [head_w, 0.14, 0.16], HEAD, material="mat/glow", shadow=False)))
        out.append(node("taillight", [x, top - 0.04, -l / 2 + 0.06],
                        mesh("box", [head_w * 0.85, 0.12, 0.14], TAIL, material="mat/glow", shadow=False)))
    return out


def sedan(color, w, l, cabin_len, cabin_z, hood=True):
    """A rounded body on a dark skirt, a glass cabin under a roof in the body's colour."""
    parts = shadow(w, l)
    parts.append(node("body", [0, 0.4, 0], mesh("roundbox", [w, 0.44, l], color)))
    parts.append(node("cabin", [0, 0.76, cabin_z], mesh("roundbox", [w * 0.8, 0.36, cabin_len], GLASS)))
    parts.append(node("roof", [0, 0.95, cabin_z], mesh("roundbox", [w * 0.72, 0.1, cabin_len * 0.82],
                                                         lighten(color, 0.18), shadow=False)))
    if hood:
        # A stripe on the bonnet points the way the car drives.
        front = (l / 2 + cabin_z + cabin_len / 2) / 2 - 0.05
        parts.append(node("stripe", [0, 0.63, front], mesh("box", [w * 0.16, 0.03, (l / 2 - cabin_z - cabin_len / 2) * 0.5],
                                                            "#ffffff", shadow=False)))
    parts.append(node("grille", [0, 0.3, l / 2 + 0.02], mesh("box", [w * 0.42, 0.1, 0.04], TRIM, shadow=False)))
    parts += wheels(w, l, 0.45 if l > 2 else 0.38)
    parts += lamps(w, l, 0.62)
    return parts


def bus(color, w, l):
    """Tall, with a band of windows round it and a roof lighter than the body."""
    parts = shadow(w, l)
    parts.append(node("body", [0, 0.52, 0], mesh("roundbox", [w, 0.68, l], color)))
    parts.append(node("cabin", [0, 0.98, -0.05], mesh("roundbox", [w * 0.96, 0.3, l * 0.9], GLASS)))
    parts.append(node("roof", [0, 1.17, -0.05], mesh("roundbox", [w * 0.94, 0.12, l * 0.88], lighten(color, 0.2))))
    # Two dark hatches on the roof mark the bus from above; the windscreen marks its front.
    for i, z in enumerate((-l * 0.25, l * 0.1)):
        parts.append(node("hatch%d" % i, [0, 1.24, z], mesh("box", [w * 0.4, 0.03, 0.42], TRIM, shadow=False)))
    parts.append(node("windscreen", [0, 0.98, l * 0.45], mesh("box", [w * 0.84, 0.3, 0.06], "#6f93b8", shadow=False)))
    parts += wheels(w, l, 0.55)
    parts += lamps(w, l, 0.86)
    return parts


def rescue(color, w, l, npc_z):
    """The big rescue car: a cab at the front, a white box behind with a red band and a light bar."""
    parts = shadow(w, l)
    parts.append(node("body", [0, 0.44, 0], mesh("roundbox", [w, 0.48, l], color)))
    parts.append(node("cabin", [0, 0.86, l * 0.3], mesh("roundbox", [w * 0.86, 0.4, l * 0.22], GLASS)))
    parts.append(node("roof", [0, 1.08, l * 0.3], mesh("roundbox", [w * 0.8, 0.08, l * 0.2], lighten(color, 0.2))))
    parts.append(node("box", [0, 1.0, -l * 0.16], mesh("roundbox", [w * 0.96, 0.7, l * 0.6], "#f7f7f2")))
    parts.append(node("band", [0, 0.98, -l * 0.16], mesh("box", [w * 0.97, 0.16, l * 0.58], "#e8433a", shadow=False)))
    parts.append(node("cross", [0, 1.355, -l * 0.16], mesh("box", [0.9, 0.02, 0.28], "#e8433a", shadow=False)))
    parts.append(node("cross2", [0, 1.355, -l * 0.16], mesh("box", [0.28, 0.02, 0.9], "#e8433a", shadow=False)))
    parts.append(node("siren", [-0.3, 1.17, l * 0.3], mesh("roundbox", [0.5, 0.12, 0.2], "#ff4040", material="mat/glow")))
    parts.append(node("siren2", [0.3, 1.17, l * 0.3], mesh("roundbox", [0.5, 0.12, 0.2], "#3f8cff", material="mat/glow")))
    parts.append(node("npc", [0, 1.52, npc_z], mesh("sphere", [0.55, 0.4, 0.55], "#ffe0b0")))
    parts += wheels(w, l, 0.7, 0.26)
    parts += lamps(w, l, 0.68, 0.4)
    return parts


def gift(color, w, l):
    """A car with a wrapped present on its roof."""
    parts = sedan(color, w, l, l * 0.46, -l * 0.06, hood=False)
    parts.append(node("giftbox", [0, 1.22, -l * 0.06], mesh("roundbox", [0.8, 0.46, 0.8], "#ffd23f")))
    parts.append(node("ribbon", [0, 1.225, -l * 0.06], mesh("box", [0.18, 0.48, 0.84], "#e8433a", shadow=False)))
    parts.append(node("ribbon2", [0, 1.225, -l * 0.06], mesh("box", [0.84, 0.48, 0.18], "#e8433a", shadow=False)))
    parts.append(node("bow", [0, 1.5, -l * 0.06], mesh("sphere", [0.3, 0.16, 0.3], "#e8433a", shadow=False)))
    return parts


def body_of(kind, color, w, l):
    # The cabin sits behind the middle: the longer bonnet, with its stripe, is the front.
    if kind == "2_2":
        return sedan(color, w, l, l * 0.46, -l * 0.1)
    if kind == "2_3":
        return sedan(color, w, l, l * 0.4, -l * 0.15)
    if kind == "2_4":
        return bus(color, w, l)
    if kind == "3_5":
        return rescue(color, w, l, -l * 0.16)
    if kind == "gift":
        return gift(color, w, l)
    raise ValueError(kind)


def squash(clips):
    # A short squash-and-stretch with the bump's tilt: flatter and wider, then a little tall.
    for clip in clips.values():
        clip["tracks"] = [t for t in clip["tracks"] if t["prop"] != "scale"]
        clip["tracks"].append({"path": "car", "prop": "scale",
                               "keys": [[0, 1, 1, 1], [0.06, 1.07, 0.84, 1.05], [0.13, 0.97, 1.06, 0.98],
                                        [0.2, 1, 1, 1]]})


def rebuild_car(path, kind, color):
    doc = json.load(open(path))
    inner = doc["children"][0]["children"]
    old = {c["name"]: c for c in inner}
    body = old["body"]["mesh"]
    w, l = body["size"][0], body["size"][2]
    doc["children"][0]["children"] = body_of(kind, color, w, l)
    squash(doc.get("clips", {}))
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def limb(name, pos, size, color):
    """A limb hangs from its joint node, so a rotation of the joint swings it."""
    return node(name, pos, children=[node(name + "_mesh", [0, -size[1] / 2, 0], mesh("cylinder", size, color,
                                                                                       shadow=False))])


def role_model(path):
    doc = json.load(open(path))
    old = {c["name"]: c for c in doc["children"]}
    shirt, skin, trousers = SHIRT, "#ffe0bd", "#3b4f8f"
    doc["children"] = [
        node("shadow", [0, 0.012, 0], mesh("cylinder", [0.62, 0.01, 0.62], [0, 0, 0, 0.2], shadow=False)),
        node("body", [0, 0.0, 0], children=[
            limb("legL", [-0.1, 0.46, 0], [0.15, 0.46, 0.15], trousers),
            limb("legR", [0.1, 0.46, 0], [0.15, 0.46, 0.15], trousers),
            node("torso", [0, 0.66, 0], mesh("roundbox", [0.38, 0.44, 0.26], shirt)),
            limb("armL", [-0.25, 0.84, 0], [0.12, 0.4, 0.12], shirt),
            limb("armR", [0.25, 0.84, 0], [0.12, 0.4, 0.12], shirt),
            node("head", [0, 1.1, 0], mesh("sphere", [0.36, 0.36, 0.36], skin), children=[
                node("hair", [0, 0.08, -0.03], mesh("sphere", [0.38, 0.24, 0.38], "#5a3a22")),
                node("eyeL", [-0.07, 0.02, 0.17], mesh("sphere", [0.05, 0.06, 0.03], "#1d1d1d", shadow=False)),
                node("eyeR", [0.07, 0.02, 0.17], mesh("sphere", [0.05, 0.06, 0.03], "#1d1d1d", shadow=False)),
            ]),
        ]),
        old.get("top", node("top", [0, 1.3, 0])),
    ]

    def swing(path_, amp, t):
        return {"path": path_, "prop": "rot", "keys": [[0, amp, 0, 0], [t / 2, -amp, 0, 0], [t, amp, 0, 0]]}

    walk_t = 0.5
    doc["clips"] = {
        "walk": {"length": walk_t, "loop": True, "tracks": [
            swing("body/legL", 28, walk_t), swing("body/legR", -28, walk_t),
            swing("body/armL", -24, walk_t), swing("body/armR", 24, walk_t),
            {"path": "body", "prop": "pos", "keys": [[0, 0, 0, 0], [walk_t / 4, 0, 0.04, 0], [walk_t / 2, 0, 0, 0],
                                                     [3 * walk_t / 4, 0, 0.04, 0], [walk_t, 0, 0, 0]]},
        ]},
        "atk": {"length": 0.4, "loop": False, "tracks": [
            {"path": "body", "prop": "rot", "keys": [[0, 0, 0, 0], [0.15, -25, 0, 0], [0.4, 0, 0, 0]]},
            {"path": "body/armL", "prop": "rot", "keys": [[0, 0, 0, 0], [0.15, -150, 0, 0], [0.4, -20, 0, 0]]},
            {"path": "body/armR", "prop": "rot", "keys": [[0, 0, 0, 0], [0.15, -150, 0, 0], [0.4, -20, 0, 0]]},
        ]},
    }
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


WOOD_DARK = "#3d2818"
BUSH = "#1f4a2c"
DEEP_WATER = "#122a50"
FOAM = "#eef8ff"
KRAFT = "#4a3020"


def barrier_parts(kind):
    """The obstacles: white and charcoal, each with its own shape, so that none is taken for a car."""
    if kind == "barrier0":  # a white concrete block with a dark reflector band
        return [node("block", [0, 0.28, 0], mesh("roundbox", [0.9, 0.56, 0.9], WHITE)),
                node("stripe", [0, 0.3, 0], mesh("box", [0.92, 0.12, 0.92], CHARCOAL, shadow=False))]
    if kind == "barrier1":  # a dark bollard with a white band
        return [node("foot", [0, 0.05, 0], mesh("cylinder", [0.7, 0.1, 0.7], BLACK)),
                node("post", [0, 0.45, 0], mesh("cylinder", [0.5, 0.8, 0.5], CHARCOAL)),
                node("band", [0, 0.62, 0], mesh("cylinder", [0.52, 0.14, 0.52], WHITE, shadow=False)),
                node("cap", [0, 0.86, 0], mesh("sphere", [0.5, 0.2, 0.5], WHITE))]
    if kind == "barrier2":  # a traffic cone, white with dark bands
        return [node("foot", [0, 0.04, 0], mesh("roundbox", [0.8, 0.08, 0.8], CHARCOAL)),
                node("cone", [0, 0.5, 0], mesh("cone", [0.62, 0.9, 0.62], WHITE)),
                node("band", [0, 0.42, 0], mesh("cylinder", [0.38, 0.12, 0.38], CHARCOAL, shadow=False)),
                node("band2", [0, 0.7, 0], mesh("cylinder", [0.22, 0.09, 0.22], CHARCOAL, shadow=False))]
    if kind == "barrier3":  # a white planter with a dark green bush
        return [node("planter", [0, 0.2, 0], mesh("roundbox", [0.9, 0.4, 0.9], WHITE)),
                node("soil", [0, 0.41, 0], mesh("box", [0.76, 0.02, 0.76], WOOD_DARK, shadow=False)),
                node("bush", [0, 0.58, 0], mesh("sphere", [0.72, 0.46, 0.72], BUSH))]
    if kind == "barrier4":  # a dark dumpster with a lid and a white handle
        return [node("bin", [0, 0.38, 0], mesh("roundbox", [1.9, 0.72, 1.7], "#283038")),
                node("lid", [0, 0.78, -0.05], mesh("roundbox", [1.94, 0.1, 1.78], BLACK)),
                node("handle", [0, 0.5, 0.87], mesh("box", [1.2, 0.06, 0.06], WHITE, shadow=False))]
    if kind == "barrier5":  # a white picket fence panel on dark posts
        return [node("postL", [0, 0.36, -0.4], mesh("box", [0.12, 0.72, 0.12], CHARCOAL)),
                node("postR", [0, 0.36, 0.4], mesh("box", [0.12, 0.72, 0.12], CHARCOAL)),
                node("rail", [0, 0.5, 0], mesh("box", [0.08, 0.14, 0.95], WHITE)),
                node("rail2", [0, 0.22, 0], mesh("box", [0.08, 0.14, 0.95], WHITE))]
    if kind == "barrier6":  # a ball, white with dark patches
        return [node("ball", [0, 0.4, 0], mesh("sphere", [0.8, 0.8, 0.8], WHITE)),
                node("patch", [0, 0.78, 0], mesh("sphere", [0.26, 0.06, 0.26], CHARCOAL, shadow=False)),
                node("patch2", [0.37, 0.45, 0], mesh("sphere", [0.06, 0.24, 0.24], CHARCOAL, shadow=False)),
                node("patch3", [-0.37, 0.45, 0], mesh("sphere", [0.06, 0.24, 0.24], CHARCOAL, shadow=False)),
                node("patch4", [0, 0.45, 0.37], mesh("sphere", [0.24, 0.24, 0.06], CHARCOAL, shadow=False)),
                node("patch5", [0, 0.45, -0.37], mesh("sphere", [0.24, 0.24, 0.06], CHARCOAL, shadow=False))]
    if kind == "barrier9":  # a stack of old tyres
        return [node("tyre", [0, 0.1, 0], mesh("cylinder", [0.9, 0.2, 0.9], "#26292f")),
                node("tyre2", [0, 0.3, 0], mesh("cylinder", [0.86, 0.2, 0.86], "#32363d")),
                node("tyre3", [0, 0.5, 0], mesh("cylinder", [0.9, 0.2, 0.9], "#26292f")),
                node("hole", [0, 0.51, 0], mesh("cylinder", [0.4, 0.2, 0.4], "#121316", shadow=False))]
    if kind == "barrier10":  # a kiosk: white walls, dark roof, a door and a window
        return [node("walls", [0, 0.6, 0], mesh("roundbox", [3.8, 1.2, 3.8], "#f8f6f0")),
                node("roof", [0, 1.28, 0], mesh("roundbox", [4.0, 0.18, 4.0], "#2a2f37")),
                node("door", [0.8, 0.45, 1.91], mesh("box", [0.7, 0.9, 0.04], "#7b5a3a", shadow=False)),
                node("window", [-0.8, 0.7, 1.91], mesh("box", [1.1, 0.5, 0.04], GLASS, shadow=False))]
    if kind == "barrier12":  # the fountain basin of the water jet: white rim, deep water
        return [node("basin", [0, 0.08, 0], mesh("cylinder", [1.6, 0.16, 1.6], WHITE)),
                node("water", [0, 0.17, 0], mesh("cylinder", [1.36, 0.02, 1.36], DEEP_WATER, shadow=False)),
                node("nozzle", [0, 0.24, 0], mesh("cylinder", [0.24, 0.16, 0.24], CHARCOAL))]
    if kind == "barrier14":  # a dark utility cabinet
        return [node("cabinet", [0, 0.5, 0], mesh("roundbox", [0.86, 1.0, 0.7], CHARCOAL)),
                node("door", [0, 0.5, 0.36], mesh("box", [0.66, 0.8, 0.02], "#454c57", shadow=False)),
                node("vent", [0, 0.85, 0.37], mesh("box", [0.5, 0.06, 0.02], WHITE, shadow=False))]
    raise ValueError(kind)


def rebuild_barrier(path, kind):
    doc = json.load(open(path))
    kids = doc["children"]
    # "model" is the group the bump clips squash and turn, from its foot.
    rest = [c for c in kids if c["name"] != "model"]
    doc["children"] = [node("model", [0, 0, 0], children=barrier_parts(kind))] + rest
    for c in rest:
        if c["name"] == "shuizhu_01":  # the jet: white foam, never a car's cyan
            c["mesh"]["color"] = FOAM
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def rebuild_box(path):
    doc = json.load(open(path))
    doc["children"] = [node("model", [0, 0, 0], children=[
        node("carton", [0, 0.45, 0], mesh("roundbox", [0.9, 0.9, 0.9], KRAFT)),
        node("tape", [0, 0.455, 0], mesh("box", [0.2, 0.92, 0.92], WHITE, shadow=False)),
    ])]
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def rebuild_pillar(path):
    """The rising posts: white poles with a dark band on dark feet; the clips move each "Bone"."""
    doc = json.load(open(path))
    for half in doc["children"]:
        for c in half["children"]:
            if c["name"] == "base":
                c["mesh"]["color"] = CHARCOAL
            elif c["name"] == "Bone":
                c["children"] = [node("pole", [0, 0.35, 0], mesh("cylinder", [0.3, 0.7, 0.3], WHITE)),
                                 node("band", [0, 0.5, 0], mesh("cylinder", [0.32, 0.12, 0.32], CHARCOAL,
                                                                shadow=False))]
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_skin_palette(path):
    """The recoloured skins' colours: a car's body and roof per variant, a pedestrian's shirt and skin."""
    doc = json.load(open(path))
    for sid, bodies in SKIN_BODIES.items():
        roofs = SKIN_ROOFS.get(sid, [lighten(b, 0.3) for b in bodies])
        doc["cars"][str(sid)] = [{"body": b, "roof": r} for b, r in zip(bodies, roofs)]
    for sid, (shirt, skin) in ROLE_LOOKS.items():
        doc["roles"][str(sid)] = {"torso": shirt, "armL_mesh": shirt, "armR_mesh": shirt, "head": skin}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    car = os.path.join(ROOT, "car")
    for kind in ("2_2", "2_3", "2_4"):
        d = os.path.join(car, "1014", kind)
        for f in sorted(os.listdir(d)):
            rebuild_car(os.path.join(d, f), kind, CAR_COLOURS[(kind, int(f[3:-5]))])
    rebuild_car(os.path.join(car, "3_5", "car0.json"), "3_5", RESCUE_COLOUR)
    rebuild_car(os.path.join(car, "2_3", "car0.json"), "gift", GIFT_COLOUR)
    role_model(os.path.join(ROOT, "role", "4001", "model.json"))
    for kind in ("barrier0", "barrier1", "barrier2", "barrier3", "barrier4", "barrier5", "barrier6", "barrier9",
                 "barrier10", "barrier12", "barrier14"):
        rebuild_barrier(os.path.join(ROOT, "barrier", kind, "barrier.json"), kind)
    rebuild_box(os.path.join(ROOT, "box", "box1.json"))
    rebuild_pillar(os.path.join(ROOT, "barrier", "barrier15", "barrier.json"))
    write_skin_palette(os.path.join(ROOT, "..", "config", "skinPalette.json"))


if __name__ == "__main__":
    main()
