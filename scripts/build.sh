#!/usr/bin/env bash
# Configures and builds into a folder, showing the build's progress (a line per step with the
# build tool's percentage) and the time it took on the standard error; the folder is the only
# line on the standard output, for the scripts that call this one ("$(build.sh | tail -n 1)").
# Usage: scripts/build.sh [--sanitize] [--dir DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) dir="$root/build-asan"; extra+=(-DTEVRA_SANITIZE=ON -DTEVRA_BUILD_BENCH=OFF) ;;
        --dir) dir="$2"; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
start=$SECONDS
echo "Configuring $dir" >&2
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
echo "Building with $(nproc) jobs" >&2
cmake --build "$dir" -j"$(nproc)" >&2
elapsed=$((SECONDS - start))
echo "Built in $((elapsed / 60)) min $((elapsed % 60)) s" >&2
echo "$dir"
