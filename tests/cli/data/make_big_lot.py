#!/usr/bin/env python3
"""Writes big_lot.json: one 20 x 20 ordinary level packed with about a hundred pieces, the load the
render benchmark is measured on. Deterministic; run it again after changing the mix."""
import json
import os
import random

W = H = 20
rng = random.Random(20)
used = [[False] * W for _ in range(H)]
tiles = []


def place(t, w, h, angle):
    turned = angle in (90, 270)
    fw, fh = (h, w) if turned else (w, h)
    for _ in range(400):
        c, r = rng.randrange(W - fw + 1), rng.randrange(H - fh + 1)
        if all(not used[y][x] for y in range(r, r + fh) for x in range(c, c + fw)):
            for y in range(r, r + fh):
                for x in range(c, c + fw):
                    used[y][x] = True
            tiles.append({"t": t, "i": c + r * W, "a": angle, "c": rng.randrange(1, 4), "rs": {}})
            return True
    return False


place(19, 2, 2, 0)   # a water jet
place(22, 2, 1, 0)   # posts
cars = 0
while cars < 62:
    size = rng.choice([(1, 2, 2), (2, 2, 3), (3, 2, 4)])
    if place(size[0], size[1], size[2], rng.choice([0, 90, 180, 270])):
        cars += 1
    else:
        break
for _ in range(55):
    place(rng.choice([6, 6, 13, 14]), 1, 1, 0)

level = {"key": "0_0", "width": W, "height": H, "bossToLv": 0, "limitTime": 0, "limitStep": 0,
         "starStep3": 0, "starStep2": 0, "starStep1": 0,
         "tiles": {str(i): t for i, t in enumerate(tiles)}}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "big_lot.json")
with open(out, "w") as f:
    json.dump({"0_0": level}, f, indent=1)
print(f"{out}: {len(tiles)} pieces, {cars} cars")
