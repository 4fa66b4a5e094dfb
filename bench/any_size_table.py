#!/usr/bin/env python3
"""Per-megapixel table from the lines of bench/any_size_runs.sh (one or more files; repeated
runs of one configuration are reduced to their median)."""
import statistics
import sys
from collections import defaultdict

runs = defaultdict(list)
for path in sys.argv[1:]:
    for line in open(path, encoding="utf-8"):
        f = line.rstrip("\n").split("\t")
        if len(f) != 9:
            continue
        size, n, threads, label = f[0], int(f[1]), int(f[2]), f[3]
        wall, peak, compute, iterate, count = float(f[4]), int(f[5]), int(f[6]), int(f[7]), int(f[8])
        runs[(size, n, threads, label)].append((wall, peak, compute, iterate, count))


def median(values):
    return statistics.median(values) if values else None


def pick(key, index):
    return median([r[index] for r in runs.get(key, [])])


def megapixels(size):
    w, h = size.split("x")
    return int(w) * int(h) / 1e6


sizes = sorted({k[0] for k in runs}, key=megapixels)
print("| MP | n | threads | whole run s | fastest s | s/MP | iterations | ms/iteration "
      "| ms/iteration/MP | peak GB | runs |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for size in sizes:
    mp = megapixels(size)
    for n in sorted({k[1] for k in runs if k[0] == size}):
        for threads in sorted({k[2] for k in runs if k[0] == size and k[1] == n}, reverse=True):
            key = (size, n, threads)
            whole = pick(key + ("whole",), 0)
            count = pick(key + ("whole",), 4)
            peak = pick(key + ("whole",), 1) or pick(key + ("it4",), 1)
            it1, it4 = runs.get(key + ("it1",), []), runs.get(key + ("it4",), [])
            wholes = runs.get(key + ("whole",), [])
            # The time of an iteration without the set-up of the run (triple inverses, the
            # candidate table): the difference to a run of one iteration, over the most
            # iterations measured.
            longest = wholes if wholes and wholes[0][4] > 4 else it4
            per = None
            if it1 and longest:
                steps = [(b[3] - a[3]) / max(1, b[4] - a[4]) for a, b in zip(it1, longest)]
                per = median(steps)
            repeats = max(len(runs.get(key + (l,), [])) for l in ("whole", "it1", "it4"))
            cells = [
                f"{mp:.1f} ({size.replace('x', '×')})", str(n), "all" if threads == 0 else str(threads),
                f"{whole:.1f}" if whole is not None else "–",
                f"{min(r[0] for r in wholes):.1f}" if wholes else "–",
                f"{whole / mp:.2f}" if whole is not None else "–",
                f"{count:.0f}" if count is not None else "–",
                f"{per:.0f}" if per is not None else "–",
                f"{per / mp:.0f}" if per is not None else "–",
                f"{peak / 1e6:.2f}" if peak else "–",
                str(repeats),
            ]
            print("| " + " | ".join(cells) + " |")
