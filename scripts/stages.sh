#!/usr/bin/env bash
# Times the pipeline stage by stage at n = 4 and 10 on one thread and on all, and prints a
# Markdown table of the medians beside each stage's floor: the time its counted operations take
# at the rates this machine shows at the start (divider, square roots, streaming bandwidth, on one
# thread and on all). docs/performance.md ("Floors of the stages") gives the counts and the formula; the output repeats them.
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

filter='^BM_(Machine(Divide|Root|Stream|Vector|Acos|Atan2|Write)/|Open/n:(4|10)|Compute/n:(4|10)/threads:(1|0)/|IterateSetup/640/480/n:(4|10)/threads:(1|0)/'
filter+='|IterateStep(Table|Recompute)/640/480/n:(4|10)/threads:(1|2|0)/|SaveSeries/640/n:(4|10)/)'
# The Save series and the file-write rate use a memory file system where there is one (or
# TEVRA_SAVE_FOLDER), so that the series' time is its own work and not the disc's.
saveFolder="${TEVRA_SAVE_FOLDER:-}"
if [ -z "$saveFolder" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then saveFolder=/dev/shm; fi
saveFolder="${saveFolder:-${TMPDIR:-/tmp}}"
echo "Timing the stages ..." >&2
TMPDIR="$saveFolder" "$bench" --benchmark_filter="$filter" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 \
    --benchmark_format=json --benchmark_out="$work/stages.json" --benchmark_out_format=json \
    >/dev/null
# The medians' work per pixel and iteration that the plain rules do, averaged over the first
# iterations of a run from Compute's results (eight seconds of them), for the iteration's floor.
echo "Counting the medians' work ..." >&2
"$bench" --benchmark_filter='^BM_IterateStepLiteral/640/480/n:(4|10)/' --benchmark_min_time=8 \
    --benchmark_format=json --benchmark_out="$work/work.json" --benchmark_out_format=json >/dev/null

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

# The iterations a default run takes, for the floor of the whole run.
for n in 4 10; do
    TEVRA_LANG=en "$batch" -o "$work/out" "$work/n$n"/scene.*.img.tev "$work/n$n"/scene.*.light.tev |
        sed -n 's/^Iterations: *\([0-9]*\).*/\1/p' >"$work/iterations-$n"
done

python3 - "$work" "$(nproc)" "$saveFolder" <<'PY'
import json, os, statistics, sys
work, cores, saveFolder = sys.argv[1], sys.argv[2], sys.argv[3]
medians, counters, medianCounts = {}, {}, {}
for b in json.load(open(os.path.join(work, "stages.json")))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medians[b["run_name"]] = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
        if "operations" in b: counters[b["run_name"]] = b["operations"]
for b in json.load(open(os.path.join(work, "work.json")))["benchmarks"]:
    if "normal_counted" in b: medianCounts[b["run_name"]] = b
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

# The machine's rates, per second, on one thread (1) and on all (0).
def rate(kind, threads):
    name = "BM_Machine%s/threads:%d/real_time" % (kind, threads)
    return counters[name] / (medians[name] / 1000)
rates = {t: {k: rate(k, t) for k in ("Divide", "Root", "Stream", "Vector", "Acos", "Atan2", "Write")}
         for t in (1, 0)}
print("Machine rates measured at the start (medians):")
print()
print("| rate | 1 thread | %s threads |" % cores)
print("| --- | --- | --- |")
print("| divisions (G doubles/s) | %.2f | %.2f |" % (rates[1]["Divide"] / 1e9, rates[0]["Divide"] / 1e9))
print("| square roots (G doubles/s) | %.2f | %.2f |" % (rates[1]["Root"] / 1e9, rates[0]["Root"] / 1e9))
print("| streaming, read + written (GB/s) | %.1f | %.1f |" % (rates[1]["Stream"] / 1e9, rates[0]["Stream"] / 1e9))
print("| simple vector operations (G doubles/s) | %.1f | %.1f |" % (rates[1]["Vector"] / 1e9, rates[0]["Vector"] / 1e9))
print("| library acos (M calls/s) | %.0f | %.0f |" % (rates[1]["Acos"] / 1e6, rates[0]["Acos"] / 1e6))
print("| library atan2 (M calls/s) | %.0f | %.0f |" % (rates[1]["Atan2"] / 1e6, rates[0]["Atan2"] / 1e6))
print("| file writes into %s (GB/s) | %.2f | %.2f |" % (saveFolder, rates[1]["Write"] / 1e9, rates[0]["Write"] / 1e9))
print()

# Counted operations per pixel of each stage (docs/performance.md): divisions, square roots, bytes,
# and for the iteration the simple vector operations of its medians and of the rest.
P = 640 * 480
def triples(n): return n * (n - 1) * (n - 2) // 6
def medianWork(n):
    w = medianCounts.get("BM_IterateStepLiteral/640/480/n:%d/real_time" % n)
    if w is None: return None
    return {k: w["albedo_" + k] + w["normal_" + k] for k in ("counted", "passes", "weighted", "steps")}
def counts(kind, n):
    t = triples(n)
    if kind == "open": return 0, 0, 12 * n, 0
    if kind == "compute": return 27, 4, 3 * n + 76, 0
    if kind == "setup": return 15 * t, 4 * t, 3 * n + 24 * t + 6, 0
    if kind == "step":
        w = medianWork(n)
        if w is None: return None
        d = 3 * n + w["weighted"] + w["steps"] + 6
        v = 12 * w["counted"] + 7 * w["weighted"] + 10 * w["passes"] + 12 * w["steps"] + 15 * n + 70
        return d, 1, 24 * t + 166, v
    if kind == "save": return 0, 0, 51 * n + 528, 0
# Seconds per pixel of the Save series' library calls (4 acos for the zenith pictures, 4 atan2
# for the azimuth ones) and of its file writes (3 bytes a picture, 24 a normal file), which the
# series does one file at a time, so at the one-thread rate on any thread count.
def saveExtra(n, threads):
    m = rates[threads]
    return max(4 / m["Acos"] + 4 / m["Atan2"], (3 * n + 96) / rates[1]["Write"])
def floor(kind, n, threads, pixels=P):
    c = counts(kind, n)
    if c is None: return float("nan")
    d, r, b, v = c
    m = rates[threads]
    extra = saveExtra(n, threads) if kind == "save" else 0
    return 1000 * pixels * max(d / m["Divide"] + r / m["Root"], v / m["Vector"], b / m["Stream"], extra)
def iterations(n):
    text = open(os.path.join(work, "iterations-%d" % n)).read().strip()
    return int(text) if text else 0
def whole(n, threads):
    return (floor("open", n, threads) + floor("compute", n, threads) + floor("setup", n, threads) +
            iterations(n) * floor("step", n, threads) + floor("save", n, threads))
def ms(v): return "%.1f" % v if v < 100 else "{:,.0f}".format(v)
def ratio(measured, f):
    try: return "%.1f" % (float(measured.replace(",", "")) / f)
    except ValueError: return "–"

print("| stage (ms, median) | n | 1 thread | 2 threads | %s threads | floor 1 / all | ratio 1 / all |" % cores)
print("| --- | --- | --- | --- | --- | --- | --- |")
for n in (4, 10):
    def row(title, kind, one, two, every):
        f1, fa = floor(kind, n, 1), floor(kind, n, 0)
        print("| %s | %d | %s | %s | %s | %s / %s | %s / %s |" % (title, n, one, two, every, ms(f1), ms(fa),
              ratio(one, f1), ratio(every, fa)))
    # Earlier builds timed Open only on all threads, under the name without threads.
    openAll = stage("BM_Open/n:%d/threads:0" % n)
    if openAll == "–": openAll = stage("BM_Open/n:%d" % n)
    row("Open", "open", stage("BM_Open/n:%d/threads:1" % n), stage("BM_Open/n:%d/threads:2" % n), openAll)
    row("Compute", "compute", stage("BM_Compute/n:%d/threads:1/real_time" % n), "",
        stage("BM_Compute/n:%d/threads:0/real_time" % n))
    row("Iterate set-up and release", "setup", stage("BM_IterateSetup/640/480/n:%d/threads:1/real_time" % n), "",
        stage("BM_IterateSetup/640/480/n:%d/threads:0/real_time" % n))
    row("one iteration", "step", stage("BM_IterateStepTable/640/480/n:%d/threads:1/real_time" % n),
        stage("BM_IterateStepTable/640/480/n:%d/threads:2/real_time" % n),
        stage("BM_IterateStepTable/640/480/n:%d/threads:0/real_time" % n))
    print("| one iteration, candidates recomputed (no table) | %d | %s | %s | %s | | |" % (n,
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:1/real_time" % n),
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:2/real_time" % n),
          stage("BM_IterateStepRecompute/640/480/n:%d/threads:0/real_time" % n)))
    row("Save series", "save", stage("BM_SaveSeries/640/n:%d/threads:1/real_time" % n), "",
        stage("BM_SaveSeries/640/n:%d/threads:0/real_time" % n))
    for mode in ("default", "no-iterate"):
        w1, c1, p1 = runs(n, 1, mode)
        wa, ca, pa = runs(n, 0, mode)
        label = "whole `tevra-batch`%s: wall (CPU, peak MB)" % (" --no-iterate" if mode == "no-iterate" else
                                                               " (%d iterations)" % iterations(n))
        if mode == "default":
            f1, fa = whole(n, 1), whole(n, 0)
            print("| %s | %d | %.0f (%.0f, %.0f) | | %.0f (%.0f, %.0f) | %s / %s | %.1f / %.1f |"
                  % (label, n, w1, c1, p1, wa, ca, pa, ms(f1), ms(fa), w1 / f1, wa / fa))
        else:
            print("| %s | %d | %.0f (%.0f, %.0f) | | %.0f (%.0f, %.0f) | | |" % (label, n, w1, c1, p1, wa, ca, pa))
print()
print("Floor of a stage = pixels × max(divisions / divider rate + square roots / root rate,")
print("vector operations / vector rate, bytes / streaming rate), at the rates above for its thread")
print("count; counts per pixel (t = n(n − 1)(n − 2) / 6 triples), from docs/performance.md:")
print("Open 12n bytes; Compute 27 divisions, 4 roots, 3n + 76 bytes; Iterate set-up 15t divisions,")
print("4t roots, 3n + 24t + 6 bytes; one iteration 3n + W + S + 6 divisions, 1 root, 24t + 166 bytes")
print("and 12C + 7W + 10P + 12S + 15n + 70 vector operations, where a pixel's six medians count C")
print("values in P passes and weight W values in S steps, as the plain rules' run counts them:")
for n in (4, 10):
    w = medianWork(n)
    if w: print("n = %d: C = %.1f, P = %.1f, W = %.1f, S = %.1f." % (n, w["counted"], w["passes"], w["weighted"], w["steps"]))
print("Save series 51n + 528 bytes, 4 acos and 4 atan2 calls at the library rates, and 3n + 96")
print("bytes written into files at the one-thread write rate (the series writes one file at a")
print("time), in %s; a whole run the sum of its stages, the iteration's times the iterations." % saveFolder)
PY
