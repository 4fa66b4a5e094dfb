#!/usr/bin/env python3
"""Times a least-squares solve of every pixel of a set in numpy, vectorised over the pixels.

Usage: numpy_least_squares.py [--runs N] FILE.light.tev ... FILE.img.tev ...
The images (width x height x 3 bytes, as tevra-make-scene writes them; the size is read from
the name PREFIX.I.W.H.uchar.img.tev) and their lights are read first; each run then solves
b = pinv(L) I for all channels of all pixels at once (the scaled normal per channel), from the
images already in memory; then, separately timed, sums the channels and divides by the length
(the unit normal). Prints the median wall times of the solve and of solve and normal together,
in milliseconds.
"""
import re
import statistics
import sys
import time

import numpy as np


def main(argv):
    runs = 15
    if len(argv) > 1 and argv[0] == "--runs":
        runs, argv = int(argv[1]), argv[2:]
    lights = sorted(a for a in argv if a.endswith(".light.tev"))
    images = sorted(a for a in argv if a.endswith(".img.tev"))
    index = lambda path: int(re.search(r"\.(\d+)\.[^/]*$", path).group(1))
    lights.sort(key=index)
    images.sort(key=index)
    if not images or len(images) != len(lights):
        sys.exit("give as many light files as images")
    width, height = map(int, re.search(r"\.(\d+)\.(\d+)\.uchar\.img\.tev$", images[0]).groups())
    L = np.array([[float(v) for v in open(p).read().split()[:3]] for p in lights])
    # n x (pixels * 3): one row per image, its bytes in the file's order.
    I = np.stack([np.fromfile(p, dtype=np.uint8, count=width * height * 3) for p in images])
    I = I.astype(np.float64)
    solve, whole = [], []
    for _ in range(runs):
        start = time.perf_counter()
        B = np.linalg.pinv(L) @ I  # 3 x (pixels * 3)
        solved = time.perf_counter()
        b = B.reshape(3, width * height, 3).sum(axis=2)
        length = np.linalg.norm(b, axis=0)
        normal = b / np.where(length > 0, length, 1.0)
        end = time.perf_counter()
        solve.append((solved - start) * 1000)
        whole.append((end - start) * 1000)
    assert normal.shape == (3, width * height)
    print("%.2f %.2f" % (statistics.median(solve), statistics.median(whole)))


if __name__ == "__main__":
    main(sys.argv[1:])
