#!/bin/bash
# The confidence model against the true error on sets it was never fitted on: the real sets
# (../shared/realdata, the DiLiGenT ball and cat with K = 3, 6 and 10 lights and with all 96
# straight from their folders, the real ball with its lights turned 3°) and the generated scenes
# of calibration_scenes.txt marked "check". Prints the two tables of BENCHMARKS.md's confidence
# section.
#   bench/confidence/study.sh [BUILD] [WORK] [SHARED]
#   (defaults: build, a new temporary folder, the shared/ folder beside the checkout)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=${2:-$(mktemp -d)}
shared=${3:-$root/../shared}
real=$shared/realdata
datasets=$shared/datasets
study=$build/bench/tevra-confidence-study
subset=$build/bench/tevra-diligent-subset

mkdir -p "$work/ballwrong"
"$root/bench/confidence/turn_lights.py" "$real/diligent_ball/diligent_ball" \
    "$work/ballwrong/ballwrong" 3 3
for k in 3 6 10; do
    mkdir -p "$work/ballk$k" "$work/catk$k"
    "$subset" "$datasets/DiLiGenT_ball" "$k" "$work/ballk$k" ball >/dev/null
    "$subset" "$datasets/DiLiGenT_cat" "$k" "$work/catk$k" cat >/dev/null
done
echo "Real sets (none used for fitting):"
echo
"$study" -j 0 --used ball8="looked at" --used bunny="looked at" \
    --used ballK3="its photographs" --used ballK6="its photographs" \
    --used ballK10="its photographs" --used ball96="its photographs" \
    ball8="$real/diligent_ball/diligent_ball" bunny="$real/synthetic_bunny/synthetic_bunny" \
    ballK3="$work/ballk3/ball" ballK6="$work/ballk6/ball" ballK10="$work/ballk10/ball" \
    ball96="$datasets/DiLiGenT_ball" catK3="$work/catk3/cat" catK6="$work/catk6/cat" \
    catK10="$work/catk10/cat" cat96="$datasets/DiLiGenT_cat" ball8wrong="$work/ballwrong/ballwrong"

sets=()
while read -r name split options; do
    [[ -z $name || $name == \#* || $split != check ]] && continue
    if [[ $options == *"--layout diligent"* ]]; then
        # shellcheck disable=SC2086
        "$build/bin/tevra-make-scene" -q --out "$work/$name" $options
        sets+=("$name=$work/$name")
    else
        # shellcheck disable=SC2086
        "$build/bin/tevra-make-scene" -q --out "$work/$name" --prefix "$name" $options
        sets+=("$name=$work/$name/$name")
    fi
done <"$root/bench/confidence/calibration_scenes.txt"
echo
echo "The generated scenes marked check in bench/confidence/calibration_scenes.txt (never fitted on):"
echo
used=()
for set in "${sets[@]}"; do used+=(--used "${set%%=*}=checked, never fitted"); done
"$study" -j 0 "${used[@]}" "${sets[@]}"
