#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, AddressSanitizer + UBSan) into build-fuzz/ and runs
# each for a while. Usage: scripts/fuzz.sh [--seconds N] [--jobs J] [target...]
# (targets are the names after fuzz_, e.g. selection; default: all, 600 s each, one job each).
# New coverage goes to build-fuzz/corpus/TARGET; an input that finds a fault is written to
# build-fuzz/artifacts/ and should be copied into fuzz/corpus/TARGET/ with its fix.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=600
jobs=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift ;;
        --jobs) jobs="$2"; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1") ;;
    esac
    shift
done
bash "$root/scripts/deps.sh"
dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTEVRA_FUZZ=ON -DTEVRA_BUILD_GUI=OFF -DTEVRA_BUILD_TESTS=OFF -DTEVRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$dir"/fuzz/fuzz_*; do
        [ -x "$program" ] && targets+=("$(basename "$program" | sed 's/^fuzz_//')")
    done
fi
export ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
failed=0
for target in "${targets[@]}"; do
    work="$dir/corpus/$target"
    artifacts="$dir/artifacts/$target"
    mkdir -p "$work" "$artifacts"
    inputs=("$work")
    for extra in "$root/fuzz/corpus/$target" "$root/fuzz/seeds/$target"; do
        [ -d "$extra" ] && inputs+=("$extra")
    done
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512
        -print_final_stats=1
        -artifact_prefix="$artifacts/")
    [ -f "$root/fuzz/dict/$target.dict" ] && options+=(-dict="$root/fuzz/dict/$target.dict")
    [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
    echo "== fuzz_$target for ${seconds}s"
    log="$dir/fuzz_$target.log"
    if ! "$dir/fuzz/fuzz_$target" "${options[@]}" "${inputs[@]}" >"$log" 2>&1; then
        status=1
        failed=$((failed + 1))
        echo "fuzz_$target found a fault (log: $log, input in $artifacts):" >&2
        grep -E 'ERROR|property failed|SUMMARY' "$log" | head -n 5 >&2 || true
    fi
    # One process prints its final figures; with --jobs the last progress line has them.
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done' "$log" | tr '\n' ' ' ||
        grep -E '^#[0-9]+:' "$log" | tail -n 1
    echo
done
echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
exit "$status"
