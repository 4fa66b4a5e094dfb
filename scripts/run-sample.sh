#!/usr/bin/env bash
# Installs what is missing, builds, writes the bundled sample scene to sample/ and runs the
# program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
dir="$(bash "$root/scripts/build.sh" | tail -n 1)"
sample="$root/sample"
"$dir/tools/tevra-make-scene" --out "$sample" --prefix sample --lights 4 --seed 1 --quiet
mapfile -t files < <(ls "$sample"/sample.*.uchar.img.tev "$sample"/sample.*.light.tev)
echo "Sample scene: ${#files[@]} files in $sample"
if [ -x "$dir/src/ui/tevra" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$dir/src/ui/tevra" "${files[@]}"
fi
if [ -x "$dir/src/cli/tevra-batch" ]; then
    [ -x "$dir/src/ui/tevra" ] && echo "No display: running the batch tool instead of the window."
    "$dir/src/cli/tevra-batch" --out "$sample/results" "${files[@]}"
    echo "Results are in $sample/results"
else
    "$dir/tools/tevra-load-check" "${files[@]}"
fi
