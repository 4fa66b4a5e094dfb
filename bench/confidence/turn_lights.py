#!/usr/bin/env python3
"""Copies an input set with each light file turned by a fixed angle in a random direction (the
pictures, mask and true normals linked, not copied): a set whose lights are placed wrong by a
known amount, for measuring the confidence map.

    bench/confidence/turn_lights.py SOURCE_PREFIX TARGET_PREFIX DEGREES [SEED]
"""
import math
import os
import random
import sys


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    source, target, degrees = sys.argv[1], sys.argv[2], float(sys.argv[3])
    random.seed(int(sys.argv[4]) if len(sys.argv) == 5 else 3)
    folder, stem = os.path.split(source)
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    index = 0
    for name in sorted(os.listdir(folder)):
        if not name.startswith(stem + ".") or name.endswith(".light.tev"):
            continue
        link = target + name[len(stem):]
        if not os.path.exists(link):
            os.symlink(os.path.abspath(os.path.join(folder, name)), link)
    while os.path.exists("%s.%d.light.tev" % (source, index)):
        with open("%s.%d.light.tev" % (source, index)) as f:
            l = [float(v) for v in f.read().split()]
        helper = [0, 0, 1] if abs(l[2]) < 0.9 else [1, 0, 0]
        u = [l[1] * helper[2] - l[2] * helper[1], l[2] * helper[0] - l[0] * helper[2],
             l[0] * helper[1] - l[1] * helper[0]]
        length = math.sqrt(sum(v * v for v in u))
        u = [v / length for v in u]
        v = [l[1] * u[2] - l[2] * u[1], l[2] * u[0] - l[0] * u[2], l[0] * u[1] - l[1] * u[0]]
        around, turn = random.uniform(0, 2 * math.pi), math.radians(degrees)
        w = [math.cos(turn) * l[k] + math.sin(turn) * (math.cos(around) * u[k] +
                                                        math.sin(around) * v[k]) for k in range(3)]
        with open("%s.%d.light.tev" % (target, index), "w") as f:
            f.write("\n".join("%.9f" % c for c in w) + "\n")
        index += 1


if __name__ == "__main__":
    main()
