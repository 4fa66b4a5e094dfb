#!/bin/bash
# Fits the confidence model's parameters on the generated scenes of calibration_scenes.txt
# marked "fit", writes them as src/confidence/confidence_calibration.inc and prints the figures
# of every scene, the "check" ones never seen by the fit.
#   bench/confidence/calibrate.sh [BUILD] [WORK]    (defaults: build, a new temporary folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=${2:-$(mktemp -d)}
list=$root/bench/confidence/calibration_scenes.txt
sets=()
fit=()
while read -r name split options; do
    [[ -z $name || $name == \#* ]] && continue
    if [[ $options == *"--layout diligent"* ]]; then
        # A data set: the study takes its folder.
        # shellcheck disable=SC2086
        [[ -e $work/$name/filenames.txt ]] ||
            "$build/bin/tevra-make-scene" -q --out "$work/$name" $options
        sets+=("$name=$work/$name")
    else
        # shellcheck disable=SC2086
        [[ -e $work/$name/$name.640.480.gtnormal.tev ]] ||
            "$build/bin/tevra-make-scene" -q --out "$work/$name" --prefix "$name" $options
        sets+=("$name=$work/$name/$name")
    fi
    [[ $split == fit ]] && fit+=("$name")
done <"$list"
mkdir -p "$work/cache"
names=$(IFS=,; echo "${fit[*]}")
"$build/bench/tevra-confidence-study" -j 0 --cache "$work/cache" --train "$names" \
    --note "the scenes marked fit in bench/confidence/calibration_scenes.txt ($names)" \
    --calibrate "$root/src/confidence/confidence_calibration.inc" "${sets[@]}"
# In the project's style, as every C++ file is kept.
clang-format -i "$root/src/confidence/confidence_calibration.inc"
