#!/usr/bin/env bash
# Byte-for-byte comparison of the batch tool's output files between builds.
#
#   tools/compare-outputs.sh record DIR [options]   writes DIR/checksums.txt
#   tools/compare-outputs.sh check RECORD [options] compares with a record (a folder holding
#                                                   checksums.txt, or such a file itself)
# Options:
#   --build DIR      build tree with bin/tevra-make-scene and bin/tevra-batch (default:
#                    build/ of this checkout)
#   --batch FILE, --make-scene FILE   the two programs themselves, instead of --build
#   --threads N      threads of every run (default 0: one per processor)
#   --listed-only    check only the files the record lists (for a partial list); otherwise
#                    the set of files must match too
#   --quick          fewer iterations at n = 10 (for tests); a record and its check must
#                    agree on it (the run's name holds the count)
#   --files PATTERN  record only the files whose path matches this extended regular
#                    expression (for a list kept in the repository)
#   --keep DIR       keep the scenes and the outputs in DIR instead of a temporary folder
#
# A few generated scenes (n = 3, 4, 7 and 10; with and without Iterate; with --export, the
# surface options, the error pictures and the confidence maps; the robust method) and a data
# set in its own layout (12 lights of 16 bits; robust and least squares) run through tevra-batch. Every output file and each
# run's standard output (without its clock lines) is recorded by its SHA-256.
# Exit status: 0 same, 1 a difference or a failed run, 2 a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage() {
    sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || usage
mode="$1" target="$2"
shift 2
case "$mode" in record | check) ;; *) usage ;; esac
build="$root/build" threads=0 listedOnly=0 quick=0 keep="" batch="" makeScene="" files=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --batch) batch="$2"; shift 2 ;;
        --make-scene) makeScene="$2"; shift 2 ;;
        --threads) threads="$2"; shift 2 ;;
        --listed-only) listedOnly=1; shift ;;
        --quick) quick=1; shift ;;
        --files) files="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        *) usage ;;
    esac
done
[ -n "$makeScene" ] || makeScene="$build/bin/tevra-make-scene"
[ -n "$batch" ] || batch="$build/bin/tevra-batch"
for tool in "$makeScene" "$batch"; do
    [ -x "$tool" ] || { echo "not built: $tool" >&2; exit 2; }
done

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work="$(cd "$keep" && pwd)"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi
rm -rf "$work/scenes" "$work/runs"
mkdir -p "$work/scenes" "$work/runs"

# Scenes: name, lights, then generator options.
scene() {
    local name="$1" lights="$2"
    shift 2
    "$makeScene" -q -o "$work/scenes/$name" -p "$name" -n "$lights" "$@"
}
scene n3 3 --seed 1 --noise 2
scene n4 4 --seed 3 --noise 2 --highlights
scene n7 7 --seed 5 --noise 1
scene n10 10 --seed 7 --noise 1 --highlights
# A data set's own layout (16-bit PNG, lights of their own colour), read at full precision.
scene d12 12 --seed 9 --noise 1 --highlights --layout diligent --width 160 --height 120

failed=0
# One run of the batch tool: run name, scene, then its options. The outputs go to
# runs/NAME/out; the standard output without its clock lines to runs/NAME/stdout.txt.
run() {
    local name="$1" set="$2"
    shift 2
    local dir="$work/runs/$name" s="$work/scenes/$set"
    mkdir -p "$dir"
    # Relative paths, so that the printed file names do not depend on the temporary folder.
    if ! (cd "$dir" && "$batch" -j "$threads" -o out "$s/$set".*.img.tev "$s/$set".*.light.tev \
        --ground-truth "$s/$set.640.480.gtnormal.tev" --mask "$s/$set.mask.640.480.uchar" \
        "$@" >stdout.raw 2>stderr.txt); then
        echo "run $name failed:" >&2
        cat "$dir/stderr.txt" >&2
        failed=1
    fi
    grep -v -e '時刻: ' -e '経過時間: ' "$dir/stdout.raw" >"$dir/stdout.txt" || true
    rm -f "$dir/stdout.raw" "$dir/stderr.txt"
}
# The same for a folder given whole (a data set): run name, scene, then its options.
runFolder() {
    local name="$1" set="$2"
    shift 2
    local dir="$work/runs/$name"
    mkdir -p "$dir"
    if ! (cd "$dir" && "$batch" -j "$threads" -o out "$work/scenes/$set" "$@" \
        >stdout.raw 2>stderr.txt); then
        echo "run $name failed:" >&2
        cat "$dir/stderr.txt" >&2
        failed=1
    fi
    grep -v -e '時刻: ' -e '経過時間: ' -e "$work" "$dir/stdout.raw" >"$dir/stdout.txt" || true
    rm -f "$dir/stdout.raw" "$dir/stderr.txt"
}
n10iterations=40
[ $quick -eq 1 ] && n10iterations=6
run n3 n3 --export out/3d --surface --error-pictures
run n3-compute n3 --no-iterate --surface --integrator fc
run n4 n4 --export out/3d --normal-y up --surface --error-pictures
run n4-compute n4 --no-iterate --export out/3d --height out/h.tif --height-preview out/h.png \
    --mesh out/m.ply --pixel-scale 0.5
run n7-compute n7 --no-iterate --error-pictures
run "n10-i$n10iterations" n10 --iterations "$n10iterations" --albedo-median-weight 2 --normal-mean-weight 0.5 \
    --export out/3d --surface --integrator fc
run n10-compute n10 --no-iterate --export out/3d --surface
run n4-confidence n4 --confidence
run n7-confidence n7 --no-iterate --confidence
run n4-robust n4 --method robust --confidence
run n10-robust n10 --method robust --iterations 60 --export out/3d
runFolder d12-robust d12 --export out/3d
runFolder d12-least-squares d12 --method least-squares --no-iterate
[ $failed -eq 0 ] || exit 1

current="$work/checksums.txt"
(cd "$work/runs" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum) >"$current"

if [ "$mode" = record ]; then
    mkdir -p "$target"
    awk -v re="${files:-.}" '$2 ~ re' "$current" >"$target/checksums.txt"
    echo "recorded $(wc -l <"$target/checksums.txt") files in $target/checksums.txt"
    exit 0
fi

record="$target"
[ -d "$record" ] && record="$record/checksums.txt"
[ -f "$record" ] || { echo "no record: $record" >&2; exit 2; }
# Paths and sums of the record, and the same paths' sums now.
differ=0
while read -r sum path; do
    now="$(awk -v p="$path" '$2 == p {print $1}' "$current")"
    if [ -z "$now" ]; then
        echo "missing: $path" >&2
        differ=1
    elif [ "$now" != "$sum" ]; then
        echo "differs: $path" >&2
        differ=1
    fi
done <"$record"
if [ $listedOnly -eq 0 ]; then
    while read -r _ path; do
        awk -v p="$path" '$2 == p {found = 1} END {exit !found}' "$record" ||
            { echo "not in the record: $path" >&2; differ=1; }
    done <"$current"
fi
if [ $differ -ne 0 ]; then
    echo "outputs differ from $record (threads $threads)" >&2
    exit 1
fi
echo "all $(wc -l <"$record") recorded files are the same (threads $threads)"
