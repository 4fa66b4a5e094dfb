#!/usr/bin/env bash
# Times the pipeline stage by stage at n = 4 and 10 on one thread and on all, and prints a
# Markdown table of the medians beside the machine's limits.
# Usage: scripts/stages.sh [BUILD_DIR] [--runs N]
#   The programs may also be given one by one: TEVRA_BENCH, TEVRA_BATCH and TEVRA_MAKE_SCENE
#   (to time an earlier build with the same table). Stages a build does not have show "–".
# Other programs on the machine disturb the figures: each is the median of N runs (default 5).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
runs=5
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        *) dir="$1"; shift ;;
    esac
done
bench="${TEVRA_BENCH:-$dir/bench/tevra-bench}"
batch="${TEVRA_BATCH:-$dir/bin/tevra-batch}"
makeScene="${TEVRA_MAKE_SCENE:-$dir/bin/tevra-make-scene}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

filter='^BM_(Open/n:(4|10)|Compute/n:(4|10)/threads:(1|0)/|IterateSetup/640/480/n:(4|10)/threads:(1|0)/'
filter+='|IterateStep(Table|Recompute)/640/480/n:(4|10)/threads:(1|2|0)/|SaveSeries/640/n:(4|10)/)'
echo "Timing the stages ..." >&2
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 \
    --benchmark_format=json --benchmark_out="$work/stages.json" --benchmark_out_format=json \
    >/dev/null

for n in 4 10; do
    "$makeScene" -q -o "$work/n$n" -p scene -n "$n" --noise 2 --highlights
done
# Whole runs of the batch tool: wall seconds, CPU seconds and peak resident kilobytes per run.
echo "Timing whole runs ..." >&2
for n in 4 10; do
    for threads in 1 0; do
        for mode in default no-iterate; do
            args=()
            [ "$mode" = no-iterate ] && args=(--no-iterate)
            for ((r = 0; r < runs; r++)); do
                /usr/bin/time -f '%e %U %S %M' -a -o "$work/run-$n-$threads-$mode" "$batch" -q \
                    -j "$threads" "${args[@]}" -o "$work/out" "$work/n$n"/scene.*.img.tev \
                    "$work/n$n"/scene.*.light.tev >/dev/null
            done
        done
    done
done

python3 - "$work" "$(nproc)" <<'PY'
import json, os, statistics, sys
work, cores = sys.argv[1], sys.argv[2]
medians = {}
for b in json.load(open(os.path.join(work, "stages.json")))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medians[b["run_name"]] = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
def stage(name):
    v = medians.get(name)
    return "–" if v is None else ("%.1f" % v if v < 100 else "%.0f" % v)
def runs(n, threads, mode):
    path = os.path.join(work, "run-%s-%s-%s" % (n, threads, mode))
    rows = [l.split() for l in open(path) if l.strip() and l.split()[0][0].isdigit()]
    wall = statistics.median(float(r[0]) for r in rows) * 1000
    cpu = statistics.median(float(r[1]) + float(r[2]) for r in rows) * 1000
    peak = max(int(r[3]) for r in rows) / 1024
    return wall, cpu, peak
# The limits worked out for this hardware (1 thread / all threads), in milliseconds.
limits = {("open", 4): ("0.6", "0.3"), ("open", 10): ("1.7", "0.4"),
          ("compute", 4): ("13.9", "0.9"), ("compute", 10): ("16.7", "1.1"),
          ("setup", 4): ("20", "2"), ("setup", 10): ("370", "35"),
          ("step", 4): ("18", "1.6"), ("step", 10): ("164", "11"),
          ("save", 4): ("72", "23"), ("save", 10): ("86", "27"),
          ("whole", 4): ("1,060", "115"), ("whole", 10): ("6,400", "465")}
print("| stage (ms, median) | n | 1 thread | 2 threads | %s threads | limit 1 / all |" % cores)
print("| --- | --- | --- | --- | --- | --- |")
for n in (4, 10):
    lim = lambda k: "%s / %s" % limits[(k, n)]
    # Earlier builds timed Open only on all threads, under the name without threads.
    open1 = stage("BM_Open/n:%d/threads:1" % n)
    openAll = stage("BM_Open/n:%d/threads:0" % n)
    if openAll == "–": openAll = stage("BM_Open/n:%d" % n)
    print("| Open | %d | %s | %s | %s | %s |" % (n, open1, stage("BM_Open/n:%d/threads:2" % n),
          openAll, lim("open")))
    print("| Compute | %d | %s | | %s | %s |" % (n, stage("BM_Compute/n:%d/threads:1/real_time" % n),
          stage("BM_Compute/n:%d/threads:0/real_time" % n), lim("compute")))
    print("| Iterate set-up and release | %d | %s | | %s | %s |" % (n,
          stage("BM_IterateSetup/640/480/n:%d/threads:1/real_time" % n),
          stage("BM_IterateSetup/640/480/n:%d/threads:0/real_time" % n), lim("setup")))
    print("| one iteration | %d | %s | %s | %s | %s |" % (n,
          stage("BM_IterateStepTable/640/480/n:%d/threads:1/real_time" % n),
          stage("BM_IterateStepTable/640/480/n:%d/threads:2/real_time" % n),
          stage("BM_IterateStepTable/640/480/n:%d/threads:0/real_time" % n), lim("step")))
    print("| one iteration, candidates recomputed (no table) | %d | %s | %s | %s | |" % (n,
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:1/real_time" % n),
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:2/real_time" % n),
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:0/real_time" % n)))
    print("| Save series | %d | %s | | %s | %s |" % (n,
          stage("BM_SaveSeries/640/n:%d/threads:1/real_time" % n),
          stage("BM_SaveSeries/640/n:%d/threads:0/real_time" % n), lim("save")))
    for mode in ("default", "no-iterate"):
        w1, c1, p1 = runs(n, 1, mode)
        wa, ca, pa = runs(n, 0, mode)
        print("| whole `tevra-batch`%s: wall (CPU, peak MB) | %d | %.0f (%.0f, %.0f) | | %.0f (%.0f, %.0f) | %s |"
              % (" --no-iterate" if mode == "no-iterate" else "", n, w1, c1, p1, wa, ca, pa,
                 lim("whole") if mode == "default" else ""))
PY
