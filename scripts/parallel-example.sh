#!/usr/bin/env bash
# Many scenes at once with GNU parallel: the example of docs/cli.md, run by the tests on two
# generated scenes. Usage: parallel-example.sh BATCH_TOOL SCENE_TOOL WORK_FOLDER
set -euo pipefail
batch=$1
make_scene=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
for seed in 1 2; do
    "$make_scene" --out "$work/scene$seed" --prefix "scene$seed" --lights 4 --seed "$seed" -q
done

# One job per set folder, two at a time, one thread each; --halt stops at the first failure.
# Each job's report goes to its own log; {} is the folder, {/} its name.
ls -d "$work"/scene* | parallel --halt now,fail=1 -j 2 \
    "$batch" {} -o {}/results -j 1 --iterations 50 -q '>' {}/results.log

for seed in 1 2; do
    test -s "$work/scene$seed/results/scene$seed-new.640.480.normal.tev"
    grep -q "更新された法線" "$work/scene$seed/results.log"
done
echo "parallel example: both scenes done"
