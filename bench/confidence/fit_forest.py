#!/usr/bin/python3
"""Fits the confidence model's boosted trees to the pixels that tevra-confidence-study --dump
wrote, and writes them as src/confidence/confidence_forest_data.cpp.

Usage: bench/confidence/fit_forest.py DUMP_FOLDER OUTPUT.cpp, then clang-format -i OUTPUT.cpp

Needs Debian's python3-sklearn (and python3-numpy, python3-scipy). Each set weighs the same
(at most 25,000 of its pixels, drawn with a fixed seed). Before the final fit on every pixel
drawn, every set is split into eight bands of pixels and two models are fitted, each on the
other half of the bands; their predictions of the half they did not see give the figures
printed first and the scale that keeps the model honest at 2 degrees. The figures of the
final model on its own pixels follow.

Run twice, the splits and every figure come out the same, but some leaf values may differ in
their last digits: the library sums its histograms on several threads.
"""
import sys

import numpy as np
from scipy.stats import spearmanr
from sklearn.ensemble import HistGradientBoostingRegressor

SETS = "ball8 bunny ballK3 ballK6 ballK10 s1 s2 s3 s4 s5".split()
PER_SET = 25000
BANDS = 8
UNCHECKED_FLOOR = 4.0
# Per map: the target (log or square root of the error), trees, leaves, learning rate.
MODELS = {
    "estimated": dict(target="log", trees=60, leaves=15, depth=4, rate=0.2),
    "updated": dict(target="sqrt", trees=75, leaves=31, depth=5, rate=0.2),
}
LOG_OFFSET = 0.05


# Columns of the dump the trees read (after the error, the lit and the unsaturated count: the
# 21 features of the weighted sum, then the 6 of the shadowed pixels), without those that are
# the same for a whole set or name its light count (setResidual, setSharedResidual,
# 1 / (lit − 2)): with them, trees learn the sets themselves instead of what a pixel shows.
KEPT = [c for c in range(3, 30) if c not in (9, 16, 17)]
# The last column: the weighted sum's expected error with the program's coefficients.
WEIGHTED_SUM = 30


def inputs(a):
    """The trees' inputs, as ForestInputsOf forms them: [lit < 3], [unsaturated < 4], the kept
    features; a missing value counts as the largest."""
    x = np.column_stack([(a[:, 1] < 3).astype(float), (a[:, 2] < 4).astype(float), a[:, KEPT]])
    return np.where(np.isnan(x), np.inf, x)


def forward(target, e):
    return np.log(e + LOG_OFFSET) if target == "log" else np.sqrt(e)


def backward(target, p):
    return np.exp(p) - LOG_OFFSET if target == "log" else np.maximum(p, 0.0) ** 2


def degrees(which, a, raw, scale):
    """The model's expected error from the trees' prediction, as the program forms it."""
    lit, unsaturated = a[:, 1], a[:, 2]
    e = scale * backward(MODELS[which]["target"], raw)
    # Nothing checks the fit without a fourth unsaturated measurement.
    e = e + UNCHECKED_FLOOR * ((lit >= 3) & (unsaturated < 4))
    e = np.clip(e, 0.0, 180.0)
    if which == "estimated":
        # The weighted sum still rates the estimate of shadowed pixels; the dump's last column.
        e = np.where(lit < 3, a[:, WEIGHTED_SUM], e)
    return np.where(lit == 0, 90.0, e)


def figures(err, pred):
    rho = spearmanr(err, pred).correlation
    order = np.argsort(-pred, kind="stable")
    k = len(err) // 10
    below = pred < 2.0
    calibration = np.mean(err[below] < 2.0) if below.any() else 1.0
    return rho, err[order[:k]].sum() / err.sum(), calibration, int(below.sum())


def fit(which, data, rows):
    settings = MODELS[which]
    xs, ys, ws = [], [], []
    for s in SETS:
        a = data[s][rows[s]]
        xs.append(inputs(a))
        ys.append(forward(settings["target"], a[:, 0]))
        ws.append(np.full(len(a), 1.0 / len(a)))
    model = HistGradientBoostingRegressor(
        max_iter=settings["trees"], learning_rate=settings["rate"],
        max_leaf_nodes=settings["leaves"], max_depth=settings["depth"],
        min_samples_leaf=200, l2_regularization=1.0, random_state=0)
    return model.fit(np.vstack(xs), np.concatenate(ys), sample_weight=np.concatenate(ws))


def drawn(n, keep, seed):
    rows = np.flatnonzero(keep)
    if len(rows) > PER_SET:
        rows = np.sort(np.random.RandomState(seed).choice(rows, PER_SET, replace=False))
    return rows


def choose_scale(which, data, predictions):
    """The largest share of pixels below 2° while every set keeps 85 % of them truly below, for
    each of the predictions (the unseen halves', the final model's)."""
    best = None
    for scale in np.arange(0.5, 8.001, 0.01):
        total, honest = 0, True
        for raw in predictions:
            for s in SETS:
                e = degrees(which, data[s], raw[s], scale)
                below = e < 2.0
                if below.any() and np.mean(data[s][below, 0] < 2.0) < 0.85:
                    honest = False
                    break
                total += below.mean()
        if honest and (best is None or total > best[1]):
            best = (round(scale, 2), total)
    return best[0]


def complete_trees(model):
    """Every tree as a complete one of the forest's depth D: 2^D − 1 splits, node i's children at
    2i + 1 and 2i + 2, then 2^D leaves. A leaf above depth D becomes splits at +inf (every value
    goes left) over copies of its value."""
    trees = [p[0].nodes for p in model._predictors]
    depth = max(int(max(n["depth"] for n in t)) for t in trees)
    features, thresholds, leaves = [], [], []
    for nodes in trees:
        f = [0] * (2 ** depth - 1)
        t = [float("inf")] * (2 ** depth - 1)
        v = [0.0] * (2 ** depth)

        def place(k, at, d):
            n = nodes[k]
            if d == depth:
                v[at - (2 ** depth - 1)] = float(n["value"])
                return
            if n["is_leaf"]:
                place(k, 2 * at + 1, d + 1)
                place(k, 2 * at + 2, d + 1)
                return
            f[at] = int(n["feature_idx"])
            t[at] = float(n["num_threshold"])
            place(int(n["left"]), 2 * at + 1, d + 1)
            place(int(n["right"]), 2 * at + 2, d + 1)

        place(0, 0, 0)
        features += f
        thresholds += t
        leaves += v
    return depth, features, thresholds, leaves


def table(kind, name, values):
    """A C++ array, a few values a line."""
    lines = [", ".join(values[i:i + 6]) for i in range(0, len(values), 6)]
    return f"constexpr {kind} {name}[] = {{\n    " + ",\n    ".join(lines) + "};"


def number(x):
    return "kForestInf" if x == float("inf") else repr(x)


def main():
    folder, output = sys.argv[1], sys.argv[2]
    code = []
    for which in ("estimated", "updated"):
        data = {s: np.loadtxt(f"{folder}/{s}.{which}.txt") for s in SETS}
        band = {s: (np.arange(len(data[s])) * BANDS // len(data[s])) % 2 for s in SETS}
        raw = {s: np.zeros(len(data[s])) for s in SETS}
        for half in (0, 1):
            model = fit(which, data, {s: drawn(len(data[s]), band[s] != half, half) for s in SETS})
            for s in SETS:
                seen = band[s] == half
                raw[s][seen] = model.predict(inputs(data[s][seen]))
        model = fit(which, data, {s: drawn(len(data[s]), np.ones(len(data[s]), bool), 7)
                                  for s in SETS})
        final = {s: model.predict(inputs(data[s])) for s in SETS}
        scale = choose_scale(which, data, [raw, final])
        print(f"{which}: scale {scale}")
        for s in SETS:
            rho, decile, cal, n = figures(data[s][:, 0], degrees(which, data[s], raw[s], scale))
            print(f"  unseen half  {s:8s} {rho:.3f} {100 * decile:5.1f} % {100 * cal:5.1f} % ({n})")
        for s in SETS:
            e = degrees(which, data[s], final[s], scale)
            rho, decile, cal, n = figures(data[s][:, 0], e)
            print(f"  fitted on it {s:8s} {rho:.3f} {100 * decile:5.1f} % {100 * cal:5.1f} % ({n})")
        depth, features, thresholds, leaves = complete_trees(model)
        name = "kEstimated" if which == "estimated" else "kUpdated"
        base = float(np.asarray(model._baseline_prediction).ravel()[0])
        code.append(table("std::uint8_t", f"{name}Features", list(map(str, features))))
        code.append(table("double", f"{name}Thresholds", list(map(number, thresholds))))
        code.append(table("double", f"{name}Leaves", list(map(repr, leaves))))
        target = "Log" if MODELS[which]["target"] == "log" else "Square"
        code.append(f"constexpr ConfidenceForest {name}Forest{{{name}Features, {name}Thresholds, "
                    f"{name}Leaves, {len(model._predictors)}, {depth}, {base!r}, "
                    f"ForestTarget::{target}, {scale!r}}};")
    with open(output, "w") as f:
        f.write("// Written by bench/confidence/fit_forest.py from the pixels of the sets in "
                "BENCHMARKS.md; do not edit.\n")
        f.write('#include "confidence/confidence_forest.h"\n\n#include <cstdint>\n#include <limits>\n\n'
                'namespace tevra {\n\nnamespace {\n\n'
                'constexpr double kForestInf = std::numeric_limits<double>::infinity();\n\n')
        f.write("// clang-format off\n" + "\n".join(code) + "\n// clang-format on\n\n")
        f.write("}  // namespace\n\n")
        f.write("const ConfidenceForest& DefaultForest(NormalSet which) {\n"
                "    return which == NormalSet::Estimated ? kEstimatedForest : kUpdatedForest;\n"
                "}\n\n}  // namespace tevra\n")


if __name__ == "__main__":
    main()
