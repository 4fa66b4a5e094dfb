#!/usr/bin/env bash
# The robust method's speed against its goals, as a Markdown table:
#  - the estimate and the refinement at n = 10 (BM_RobustEstimate, BM_RobustRefine on the
#    benchmark's 640 × 480 scene) on one thread and on all, and the speed-up of both together;
#  - the estimate on all threads against a least-squares solve of every pixel of the same scene
#    in numpy (numpy_least_squares.py: pinv(L) times the images, already in memory);
#  - whole runs of `tevra-batch DIR --method robust` on the 96-light DiLiGenT folders.
# Each figure is the median of ROUNDS rounds, and within a round the programs run in turn, so
# that other programs on the machine weigh on all of them alike.
# Usage: bench/robust/robust_speed.sh [BUILD_DIR] [--rounds N] [--datasets DIR]
#   needs python3 with numpy (Debian: python3-numpy) and /usr/bin/time
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$here/../../build"
datasets="$here/../../../shared/datasets"
rounds=5
while [ $# -gt 0 ]; do
    case "$1" in
        --rounds) rounds="$2"; shift 2 ;;
        --datasets) datasets="$2"; shift 2 ;;
        *) dir="$1"; shift ;;
    esac
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$dir/bin/tevra-make-scene" -q -o "$work/scene" -p scene -n 10 --noise 1 --highlights --spread 60
for ((r = 0; r < rounds; r++)); do
    echo "Round $((r + 1)) of $rounds ..." >&2
    python3 "$here/numpy_least_squares.py" --runs 7 "$work"/scene/scene.*.tev >>"$work/numpy"
    "$dir/bench/tevra-bench" --benchmark_filter='^BM_Robust(Estimate|Refine)/n:10/' \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out="$work/bench-$r.json" \
        --benchmark_out_format=json >/dev/null
    for object in ball cat; do
        [ -d "$datasets/DiLiGenT_$object" ] || continue
        /usr/bin/time -f '%e' -a -o "$work/whole-$object" "$dir/bin/tevra-batch" -q \
            "$datasets/DiLiGenT_$object" --method robust -o "$work/out" >/dev/null
    done
done
python3 - "$work" "$rounds" <<'PY'
import json, os, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
median = statistics.median
bench = {}
for r in range(rounds):
    for b in json.load(open(os.path.join(work, "bench-%d.json" % r)))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            bench.setdefault(b["run_name"], []).append(b["real_time"])
def ms(kind, threads):
    return median(bench["BM_Robust%s/n:10/threads:%d/%sreal_time" % (
        kind, threads, "iterations:2/" if kind == "Refine" else "")])
e1, ea, r1, ra = ms("Estimate", 1), ms("Estimate", 0), ms("Refine", 1), ms("Refine", 0)
solve = median(float(l.split()[0]) for l in open(os.path.join(work, "numpy")))
rows = ["| figure | measured | goal |", "| --- | --- | --- |"]
rows.append("| estimate + refinement at n = 10, 1 / all threads | %.0f + %.0f / %.1f + %.1f ms: %.1f× | ≥ 8× |"
            % (e1, r1, ea, ra, (e1 + r1) / (ea + ra)))
rows.append("| numpy least squares / robust estimate on all threads | %.1f / %.1f ms: %.2f× as fast | ≥ 2× |"
            % (solve, ea, solve / ea))
for name in ("ball", "cat"):
    path = os.path.join(work, "whole-" + name)
    if os.path.exists(path):
        walls = [float(l) for l in open(path) if l.strip()[:1].isdigit()]
        rows.append("| whole `tevra-batch` run, DiLiGenT %s (96 lights, 612 × 512) | %.2f s | ≤ 3 s |"
                    % (name, median(walls)))
load = open("/proc/loadavg").read().split()[:3]
print("\n".join(rows))
print("\nMedians of %d rounds; load average at the end %s." % (rounds, " ".join(load)))
PY
