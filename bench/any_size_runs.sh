#!/bin/bash
# Runs of the batch tool on generated scenes of growing picture size, for the per-megapixel
# table of BENCHMARKS.md. Prints one tab-separated line per run:
#   size n threads run wall_s peak_kB compute_ms iterate_ms iterations
# run is "whole" (default settings) or "itK" (--iterations K, K = 1 and 4, for the time per
# iteration). Usage: bench/any_size_runs.sh BUILD WORK "WxH ..." "n ..." "threads ..." [whole|steps|both]
set -euo pipefail
build=$1 work=$2 sizes=$3 counts=$4 threadCounts=$5 what=${6:-both}
batch=$build/bin/tevra-batch
mkdir -p "$work"
run() {  # size n threads label options...
    local size=$1 n=$2 threads=$3 label=$4
    shift 4
    local scene=$work/scene-$size-$n
    local log=$work/log.txt
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$batch" -j "$threads" -o "$work/out" "$@" \
        "$scene"/scene.*.img.tev "$scene"/scene.*.light.tev >"$log"
    local ms
    ms=$(grep -o '経過時間: [0-9]*［ミリ秒］' "$log" | grep -o '[0-9]*' | tr '\n' ' ')
    local count
    count=$(grep -o '反復回数: [0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    read -r compute iterate <<<"$ms"
    read -r wall peak <"$work/time.txt"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$size" "$n" "$threads" "$label" "$wall" \
        "$peak" "$compute" "${iterate:-0}" "$count"
    rm -rf "$work/out"
}
for size in $sizes; do
    for n in $counts; do
        scene=$work/scene-$size-$n
        [ -d "$scene" ] || "$build/bin/tevra-make-scene" -q --out "$scene" --lights "$n" \
            --width "${size%x*}" --height "${size#*x}"
        for threads in $threadCounts; do
            if [ "$what" != whole ]; then
                run "$size" "$n" "$threads" it1 --iterations 1
                run "$size" "$n" "$threads" it4 --iterations 4
            fi
            [ "$what" = steps ] || run "$size" "$n" "$threads" whole
        done
    done
done
