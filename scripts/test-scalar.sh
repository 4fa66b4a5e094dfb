#!/usr/bin/env bash
# Builds the plain scalar paths in place of the x86 vector code (TEVRA_SCALAR_ONLY, in
# build-scalar/) and runs what reaches them: the tests of the estimation and refinement kernels
# and of the plain rules, and the batch tool's outputs against the kept checksums, which the
# scalar paths must reproduce bit for bit. Only the programs these need are built.
# Usage: scripts/test-scalar.sh [--dir DIR]   (TEVRA_JOBS: build jobs, default one per processor)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-scalar" jobs="${TEVRA_JOBS:-$(nproc)}"
while [ $# -gt 0 ]; do
    case "$1" in
        --dir) dir="$2"; shift ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVRA_SCALAR_ONLY=ON \
    -DTEVRA_BUILD_GUI=OFF -DTEVRA_BUILD_BENCH=OFF >/dev/null
tests=(estimation/estimation_test refinement/refinement_test reference/reference_test)
cmake --build "$dir" -j"$jobs" --target "${tests[@]##*/}" tevra-batch tevra-make-scene
export TEVRA_LANG=ja TEVRA_REALDATA="$root/../shared/realdata"
for test in "${tests[@]}"; do
    "$dir/tests/$test" --gtest_brief=1
done
bash "$root/tools/compare-outputs.sh" check "$root/tools/compare-outputs.sha256" \
    --build "$dir" --quick --listed-only
