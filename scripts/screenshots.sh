#!/usr/bin/env bash
# Runs the desktop program under Xvfb on a generated sample scene and saves pictures of the
# screen: the menus, Compute and Iterate with their reports and the progress display, every
# picture, the settings dialog with its two refusals, the About box and the file dialogs.
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]   (default: build/screenshots)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/screenshots}"
dir="$(bash "$root/scripts/build.sh" | tail -n 1)"
if [ ! -x "$dir/tools/tevra-screenshot-tour" ]; then
    echo "The desktop program was not built (Qt 6 Widgets missing?)." >&2
    exit 1
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)." >&2; exit 1; }

sample="$(mktemp -d)"
trap 'rm -rf "$sample"' EXIT
"$dir/bin/tevra-make-scene" --out "$sample" --prefix sample --lights 4 --seed 1 --noise 1 \
    --highlights --quiet
mapfile -t files < <(ls "$sample"/sample.*.uchar.img.tev "$sample"/sample.*.light.tev)

rm -rf "$out"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$dir/tools/tevra-screenshot-tour" "$out" "${files[@]}"
echo "Screenshots are in $out"
