#!/usr/bin/env bash
# Installs what is missing, builds, writes the bundled sample scene to sample/ and runs the
# program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/deps.sh"
dir="$(bash "$root/scripts/build.sh" | tail -n 1)"
sample="$root/sample"
"$dir/bin/tevra-make-scene" --out "$sample" --prefix sample --lights 4 --seed 1 --quiet
mapfile -t files < <(ls "$sample"/sample.*.uchar.img.tev "$sample"/sample.*.light.tev)
echo "Sample scene: ${#files[@]} files in $sample"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$dir/bin/tevra" ]; then
    echo "Starting tevra with the sample scene loaded."
    exec "$dir/bin/tevra" "${files[@]}"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the window cannot open."
else
    echo "The desktop program was not built (Qt 6 Widgets missing?)."
fi
echo "Running the batch tool instead."
"$dir/bin/tevra-batch" --out "$sample/results" "${files[@]}"
echo "Results are in $sample/results"
