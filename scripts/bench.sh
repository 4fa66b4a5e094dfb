#!/usr/bin/env bash
# Runs every benchmark and the accuracy table and writes BENCHMARKS.md.
# Each benchmark family runs in its own process so that its peak memory can be told apart.
# Usage: scripts/bench.sh [--quick]   (--quick: shorter runs, a smaller accuracy table)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
[ "${1:-}" = "--quick" ] && quick=1
bash "$root/scripts/deps.sh"
if ! command -v /usr/bin/time >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq time; else
        echo "Install the 'time' package: sudo apt-get install -y time" >&2; exit 1; fi
fi
dir="$(bash "$root/scripts/build.sh" | tail -n 1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

families=$("$dir/bench/tevra-bench" --benchmark_list_tests | grep -v Smoke | sed 's|/.*||' | sort -u)
min_time=0.5
[ $quick -eq 1 ] && min_time=0.05
for family in $families; do
    echo "Running $family ..." >&2
    /usr/bin/time -f '%M' -o "$work/$family.rss" "$dir/bench/tevra-bench" \
        --benchmark_filter="^$family(/|\$)" --benchmark_min_time=$min_time \
        --benchmark_format=json --benchmark_out="$work/$family.json" \
        --benchmark_out_format=json >/dev/null
done

accuracy_args=()
[ $quick -eq 1 ] && accuracy_args=(--width 160 --height 120 --iterations 50)
echo "Running the accuracy table ..." >&2
"$dir/bench/tevra-accuracy" "${accuracy_args[@]}" > "$work/accuracy.md"
stage_runs=5
[ $quick -eq 1 ] && stage_runs=1
bash "$root/scripts/stages.sh" "$dir" --runs $stage_runs > "$work/stages.md"

python3 - "$work" "$root/BENCHMARKS.md" "$quick" <<'PY'
import json, os, subprocess, sys, datetime
work, out, quick = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
def sh(cmd):
    try: return subprocess.check_output(cmd, shell=True, text=True).strip()
    except Exception: return "?"
model = sh("lscpu | sed -n 's/^Model name: *//p' | head -1")
cores = sh("nproc")
memory = sh("free -g | awk '/Mem:/ {print $2}'") + " GiB"
commit = sh("git -C '%s' rev-parse --short HEAD" % os.path.dirname(out))
lines = ["# Benchmarks", "",
         "Figures of one run of `bash scripts/bench.sh%s` on %s." % (" --quick" if quick else "",
                                                                    datetime.date.today()),
         "", "| machine | |", "| --- | --- |",
         "| processor | %s |" % model, "| logical processors | %s |" % cores,
         "| memory | %s |" % memory, "| commit | %s |" % commit, "",
         "Threads 0 means one per processor. Peak memory is the largest resident size of the",
         "process that ran the whole family (scene generation included).", "",
         "## Timings", "",
         "| benchmark | time per run | CPU per run | counters | peak memory of the family |",
         "| --- | --- | --- | --- | --- |"]
standard = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
            "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
            "time_unit", "label", "error_occurred", "error_message", "aggregate_name"}
for name in sorted(f for f in os.listdir(work) if f.endswith(".json")):
    family = name[:-5]
    rss = open(os.path.join(work, family + ".rss")).read().strip().splitlines()[-1]
    data = json.load(open(os.path.join(work, name)))
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate": continue
        unit = b.get("time_unit", "ns")
        counters = ", ".join("%s %g" % (k, v) for k, v in b.items()
                             if k not in standard and isinstance(v, (int, float)))
        lines.append("| %s | %.3f %s | %.3f %s | %s | %.0f MiB |" % (
            b["name"], b["real_time"], unit, b["cpu_time"], unit, counters, int(rss) / 1024.0))
lines += ["", "## Stages", "",
          "The pipeline stage by stage beside the limits of this hardware (medians; reproduce with",
          "`bash scripts/stages.sh`). Threads 2 is there to show how the iteration scales.", ""]
lines += open(os.path.join(work, "stages.md")).read().splitlines()
lines += ["", "## Accuracy on generated scenes", "",
          "Angular error of the normals inside the objects, against the generator's exact normals.",
          "Reproduce with `build/bench/tevra-accuracy%s`." % (
              " --width 160 --height 120 --iterations 50" if quick else ""), ""]
lines += open(os.path.join(work, "accuracy.md")).read().splitlines()
# The hand-written reading of the figures below the marker survives a new run.
marker = "<!-- notes: kept by scripts/bench.sh -->"
notes = [marker, "", "## Reading the figures", "", "(to be written)"]
if os.path.exists(out):
    old = open(out).read()
    if marker in old: notes = [marker] + old.split(marker, 1)[1].strip("\n").splitlines()
lines += [""] + notes
open(out, "w").write("\n".join(lines) + "\n")
print("Wrote", out)
PY
