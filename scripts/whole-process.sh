#!/usr/bin/env bash
# Times whole runs of the batch tool, from its start to its end, at n = 4 and 10, with and without
# Iterate, on one thread and on all, and prints a Markdown table beside the goals.
# Usage: scripts/whole-process.sh [BUILD_DIR] [--runs N]
#   TEVRA_BATCH and TEVRA_MAKE_SCENE may name the programs one by one (to time another build).
# The machine is shared: each cell gives the median and the quickest of N runs (default 7), and
# the load average is printed before and after. Each case writes into a folder of its own, after
# one run that is not counted, so that every counted run replaces the files of a run like it;
# before each run everything unwritten is written out (sync, not timed), so that a run's syncs
# do not wait for the files of the runs before it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
runs=7
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        *) dir="$1"; shift ;;
    esac
done
batch="${TEVRA_BATCH:-$dir/bin/tevra-batch}"
makeScene="${TEVRA_MAKE_SCENE:-$dir/bin/tevra-make-scene}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for n in 4 10; do
    "$makeScene" -q -o "$work/n$n" -p scene -n "$n" --noise 2 --highlights
done

python3 - "$batch" "$work" "$runs" <<'PY'
import glob, os, statistics, subprocess, sys, time
batch, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
cores = len(os.sched_getaffinity(0))
# Goals in ms: (n, iterate, threads) -> goal; threads 0 is one per processor.
goals = {(4, True, 0): 175, (4, True, 1): 1600, (10, True, 0): 700, (10, True, 1): 9600,
         (10, False, 0): 25}
load_before = os.getloadavg()
rows = []
for n in (4, 10):
    files = sorted(glob.glob(f"{work}/n{n}/scene.*.img.tev")) + \
        sorted(glob.glob(f"{work}/n{n}/scene.*.light.tev"))
    for iterate in (True, False):
        for threads in (0, 1):
            args = [batch, "-q", "-j", str(threads), "-o", f"{work}/out-{n}-{iterate}-{threads}"]
            if not iterate:
                args.append("--no-iterate")
            subprocess.run(args + files, check=True, stdout=subprocess.DEVNULL)
            times = []
            for _ in range(runs):
                os.sync()
                start = time.perf_counter()
                subprocess.run(args + files, check=True, stdout=subprocess.DEVNULL)
                times.append((time.perf_counter() - start) * 1e3)
            rows.append((n, iterate, threads, statistics.median(times), min(times)))
load_after = os.getloadavg()

def ms(v):
    return "%.1f" % v if v < 100 else "%.0f" % v

print(f"Whole runs of tevra-batch -q, {runs} runs each, {cores} processors; load average "
      f"{load_before[0]:.1f} before and {load_after[0]:.1f} after.\n")
print("| n | mode | threads | median (ms) | quickest (ms) | goal (ms) |")
print("| --- | --- | --- | --- | --- | --- |")
for n, iterate, threads, median, quickest in rows:
    goal = goals.get((n, iterate, threads))
    print(f"| {n} | {'default' if iterate else '--no-iterate'} | "
          f"{cores if threads == 0 else threads} | {ms(median)} | {ms(quickest)} | "
          f"{'–' if goal is None else goal} |")
PY
