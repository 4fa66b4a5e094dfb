#!/usr/bin/env bash
# Writes the generated sections of BENCHMARKS.md: the head (commit, date, machine), the benchmark
# program's families with the robust method's and the Save series' tables drawn from them, the
# stages against their floors, whole runs, the accuracy tables, the confidence study and the
# picture sizes. Each section is replaced between its marker lines (scripts/bench-section.py);
# the text around them stays.
# Usage: scripts/bench.sh [--quick] [--only NAME[,NAME...]] [--shared DIR]
#   NAME: timings, stages, whole, accuracy, dataset, robust, robust-speed, confidence, sizes,
#   view
#   (default: all)
#   --quick: shorter runs, a smaller accuracy table, the two smallest picture sizes only
#   --shared: the folder holding realdata/ and datasets/ (default ../shared beside the checkout)
# Each benchmark family runs in its own process so that its peak memory can be told apart.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
quick=0
only="timings,stages,whole,accuracy,dataset,robust,robust-speed,confidence,sizes,view"
shared="$root/../shared"
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) quick=1 ;;
        --only) only="$2"; shift ;;
        --shared) shared="$(cd "$2" && pwd)"; shift ;;
        *) echo "usage: $0 [--quick] [--only NAME[,NAME...]] [--shared DIR]" >&2; exit 2 ;;
    esac
    shift
done
wanted() { [[ ",$only," == *",$1,"* ]]; }
bash "$root/scripts/deps.sh"
if ! command -v /usr/bin/time >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -qq time; else
        echo "Install the 'time' package: sudo apt-get install -y time" >&2; exit 1; fi
fi
dir="$(bash "$root/scripts/build.sh" | tail -n 1)"
out="$root/BENCHMARKS.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
section() { python3 "$root/scripts/bench-section.py" "$out" "$1"; }

if wanted timings; then
    families=$("$dir/bench/tevra-bench" --benchmark_list_tests | grep -v Smoke | sed 's|/.*||' | sort -u)
    min_time=0.5
    [ $quick -eq 1 ] && min_time=0.05
    mkdir -p "$work/families"
    for family in $families; do
        echo "Running $family ..." >&2
        /usr/bin/time -f '%M' -o "$work/families/$family.rss" "$dir/bench/tevra-bench" \
            --benchmark_filter="^$family(/|\$)" --benchmark_min_time=$min_time \
            --benchmark_format=json --benchmark_out="$work/families/$family.json" \
            --benchmark_out_format=json >/dev/null
    done
    python3 - "$work/families" "$work" <<'PY'
import json, os, re, sys
folder, work = sys.argv[1], sys.argv[2]
standard = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
            "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
            "time_unit", "label", "error_occurred", "error_message", "aggregate_name"}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
lines = ["| benchmark | time per run | CPU per run | counters | peak memory of the family |",
         "| --- | --- | --- | --- | --- |"]
ms = {}  # name -> wall milliseconds
for name in sorted(f for f in os.listdir(folder) if f.endswith(".json")):
    family = name[:-5]
    rss = open(os.path.join(folder, family + ".rss")).read().strip().splitlines()[-1]
    for b in json.load(open(os.path.join(folder, name)))["benchmarks"]:
        if b.get("run_type") == "aggregate": continue
        unit = b.get("time_unit", "ns")
        ms[b["name"]] = b["real_time"] * scale[unit]
        counters = ", ".join("%s %g" % (k, v) for k, v in b.items()
                             if k not in standard and isinstance(v, (int, float)))
        lines.append("| %s | %.3f %s | %.3f %s | %s | %.0f MiB |" % (
            b["name"], b["real_time"], unit, b["cpu_time"], unit, counters, int(rss) / 1024.0))
open(os.path.join(work, "timings.md"), "w").write("\n".join(lines) + "\n")

def find(family, *plain, **named):
    """The wall milliseconds of the benchmark of the family with these arguments."""
    for name, value in ms.items():
        parts = name.split("/")
        if parts[0] == family and all(str(v) in parts for v in plain) and \
                all("%s:%s" % (k, v) in parts for k, v in named.items()):
            return value
    return None

def fmt(v): return "–" if v is None else ("%.1f" % v if v < 100 else "%.0f" % v)
def ratio(a, b): return "–" if a is None or b is None or b == 0 else "%.1f×" % (a / b)

counts = sorted({int(m.group(1)) for n in ms for m in [re.search(r"/n:(\d+)/", n + "/")]
                 if m and n.startswith("BM_Robust")})
robust = ["| n | estimate, 1 / all threads (ms) | refinement, 1 / all threads (ms) | both, 1 / all threads (ms) | speed-up |",
          "| --- | --- | --- | --- | --- |"]
for n in counts:
    e1, ea = find("BM_RobustEstimate", n=n, threads=1), find("BM_RobustEstimate", n=n, threads=0)
    r1, ra = find("BM_RobustRefine", n=n, threads=1), find("BM_RobustRefine", n=n, threads=0)
    b1 = None if e1 is None or r1 is None else e1 + r1
    ba = None if ea is None or ra is None else ea + ra
    robust.append("| %d | %s / %s | %s / %s | %s / %s | %s |" % (
        n, fmt(e1), fmt(ea), fmt(r1), fmt(ra), fmt(b1), fmt(ba), ratio(b1, ba)))
open(os.path.join(work, "robust.md"), "w").write("\n".join(robust) + "\n")

save = ["| n | 1 thread (ms) | all threads (ms) | speed-up |", "| --- | --- | --- | --- |"]
for n in (4, 10):
    s1 = find("BM_SaveSeries", 640, n=n, threads=1)
    sa = find("BM_SaveSeries", 640, n=n, threads=0)
    save.append("| %d | %s | %s | %s |" % (n, fmt(s1), fmt(sa), ratio(s1, sa)))
open(os.path.join(work, "save.md"), "w").write("\n".join(save) + "\n")
PY
    section "bench.sh timings" <"$work/timings.md"
    section "robust threads" <"$work/robust.md"
    section "save series" <"$work/save.md"
fi

if wanted stages; then
    stage_runs=5
    [ $quick -eq 1 ] && stage_runs=1
    bash "$root/scripts/stages.sh" "$dir" --runs $stage_runs | section stages.sh
fi

if wanted whole; then
    whole_runs=7
    [ $quick -eq 1 ] && whole_runs=1
    bash "$root/scripts/whole-process.sh" "$dir" --runs $whole_runs | section whole-process.sh
fi

if wanted accuracy; then
    accuracy_args=()
    [ $quick -eq 1 ] && accuracy_args=(--width 160 --height 120 --iterations 50)
    echo "Running the accuracy table ..." >&2
    "$dir/bench/tevra-accuracy" "${accuracy_args[@]}" | section tevra-accuracy
fi

if wanted dataset; then
    bash "$root/scripts/dataset-accuracy.sh" --build "$dir" --datasets "$shared/datasets"
fi

if wanted robust; then
    echo "Running the robust method's table ..." >&2
    "$dir/bench/tevra-robust-accuracy" --realdata "$shared/realdata" --datasets "$shared/datasets" |
        section tevra-robust-accuracy
fi

if wanted robust-speed; then
    speed_rounds=5
    [ $quick -eq 1 ] && speed_rounds=1
    bash "$root/bench/robust/robust_speed.sh" "$dir" --rounds $speed_rounds \
        --datasets "$shared/datasets" | section robust_speed.sh
fi

if wanted confidence; then
    echo "Running the confidence study ..." >&2
    mkdir -p "$work/confidence"
    bash "$root/bench/confidence/study.sh" "$dir" "$work/confidence" "$shared" |
        section "confidence study"
fi

if wanted sizes; then
    # One thread and all up to 1.2 MP; the larger sizes on all threads only (a one-thread run of
    # ten lights at 12 MP takes most of an hour).
    echo "Running the picture sizes ..." >&2
    bash "$root/bench/any_size_runs.sh" "$dir" "$work/sizes" "640x480 1280x960" "4 10" "1 0" \
        >"$work/sizes.tsv"
    if [ $quick -eq 0 ]; then
        bash "$root/bench/any_size_runs.sh" "$dir" "$work/sizes" "2560x1920 4000x3000" "4 10" "0" \
            >>"$work/sizes.tsv"
    fi
    python3 "$root/bench/any_size_table.py" "$work/sizes.tsv" | section any-size
fi

if wanted view && [ -x "$dir/bench/tevra-view-bench" ]; then
    echo "Running the window's view ..." >&2
    QT_QPA_PLATFORM=offscreen "$dir/bench/tevra-view-bench" --frames 100 | section tevra-view-bench
fi

# The head: the machine. Each section's own first line names its commit, date and load.
python3 - <<'PY' | section "bench.sh head"
import subprocess
def sh(cmd):
    try: return subprocess.check_output(cmd, shell=True, text=True).strip()
    except Exception: return "?"
print("| machine | |")
print("| --- | --- |")
print("| processor | %s |" % sh("lscpu | sed -n 's/^Model name: *//p' | head -1"))
print("| logical processors | %s |" % sh("nproc"))
print("| memory | %s GiB |" % sh("free -g | awk '/Mem:/ {print $2}'"))
print()
print("Threads 0 means one per processor. The machine is shared with other work when the load")
print("average of a section's first line is above a few: its one-thread figures are then the")
print("steadier ones, and its all-thread figures slower than a quiet machine's.")
PY
echo "Wrote $out" >&2
