#!/usr/bin/env bash
# Configures and builds into a folder. Usage: scripts/build.sh [--sanitize] [--dir DIR]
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
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
echo "$dir"
