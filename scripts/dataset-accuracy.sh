#!/usr/bin/env bash
# Measures the robust method and least squares on every light of the DiLiGenT objects, straight
# from their published files, and writes the table beside the published figures into
# BENCHMARKS.md (its section dataset-accuracy.sh, through scripts/bench-section.py).
# Usage: scripts/dataset-accuracy.sh [--build DIR] [--datasets DIR] [--print]
#   --datasets: the folder holding DiLiGenT_ball/ and DiLiGenT_cat/ (default ../shared/datasets)
#   --print: print the table instead of writing it
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
datasets="$root/../shared/datasets"
print=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift ;;
        --datasets) datasets="$2"; shift ;;
        --print) print=1 ;;
        *) echo "usage: $0 [--build DIR] [--datasets DIR] [--print]" >&2; exit 2 ;;
    esac
    shift
done
batch="$build/bin/tevra-batch"
[ -x "$batch" ] || { echo "no $batch: build first (scripts/build.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The mean of the report's estimated (1) or refined (2) normals.
mean() { grep -E '(推定された|更新された)法線: 平均' "$1" | sed -n "${2}p" | awk '{print $3}'; }
# The robust method's own time, from its completion report, in seconds.
seconds() { grep -E '^経過時間: [0-9]+［' "$1" | head -n 1 | sed 's/[^0-9]//g' | awk '{printf "%.2f", $1 / 1000}'; }

declare -A published_ls=([ball]=4.10 [cat]=8.41)
declare -A published_st14=([ball]=1.74 [cat]=6.12)
declare -A published_psfcn=([ball]=2.84 [cat]=6.17)
declare -A goal=([ball]=1.30 [cat]=4.59)
table="| object | least squares (ours) | robust estimate | robust refined | goal | published: least squares / ST14 / PS-FCN | γ | robust method's time |
| --- | --- | --- | --- | --- | --- | --- | --- |"
for object in ball cat; do
    set_dir="$datasets/DiLiGenT_$object"
    [ -d "$set_dir" ] || { echo "missing $set_dir" >&2; exit 1; }
    TEVRA_LANG=ja "$batch" "$set_dir" --method least-squares -o "$work/ls-$object" > "$work/ls-$object.txt"
    TEVRA_LANG=ja "$batch" "$set_dir" --method robust -o "$work/robust-$object" > "$work/robust-$object.txt"
    gamma=$(grep -oE 'γ [0-9.]+' "$work/robust-$object.txt" | awk '{print $2}')
    table+="
| $object | $(mean "$work/ls-$object.txt" 1) | $(mean "$work/robust-$object.txt" 1) | $(mean "$work/robust-$object.txt" 2) | ≤ ${goal[$object]} | ${published_ls[$object]} / ${published_st14[$object]} / ${published_psfcn[$object]} | $gamma | $(seconds "$work/robust-$object.txt") s |"
done

if [ $print -eq 1 ]; then echo "$table"; exit 0; fi
echo "$table" | python3 "$root/scripts/bench-section.py" "$root/BENCHMARKS.md" dataset-accuracy.sh
echo "wrote the table into $root/BENCHMARKS.md"
