#!/usr/bin/env bash
# Builds the Debian package tevra_VERSION_ARCH.deb into build-package/ (CPack) and prints its
# path on the last line.
# Usage: scripts/package.sh [--check]
#   --check  then checks it: lintian, unpacking into a scratch root (dpkg -x), every listed
#            file there, the installed programs' --version, a run of the installed batch tool on
#            a scene made by the installed generator, the installed manual pages and completion.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check=1 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
bash "$root/scripts/deps.sh"

dir="$root/build-package"
# Debian's hardening flags. They change no result: contraction stays off, no fast-math, no
# -march (the project's own flags come after these).
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Dates in the package (the manual pages') from the last commit, so a rebuild gives the same.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$root" rev-parse HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
    export SOURCE_DATE_EPOCH
fi
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DTEVRA_BUILD_TESTS=OFF -DTEVRA_BUILD_BENCH=OFF -DTEVRA_MANPAGES=ON \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_STRIP="$root/packaging/debian/strip" \
    >/dev/null
# The build's progress and its time on the standard error; the package's path stays the last
# line of the standard output.
start=$SECONDS
echo "Building the package's programs in $dir" >&2
cmake --build "$dir" -j"${TEVRA_JOBS:-$(nproc)}" >&2
echo "Built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s" >&2
[ -f "$dir/packaging/man/man1/tevra-batch.1.gz" ] && [ -f "$dir/packaging/man/ja/man1/tevra-batch.1.gz" ] || {
    echo "the manual pages were not built (help2man missing?)" >&2
    exit 1
}
rm -f "$dir"/tevra_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$(ls "$dir"/tevra_*.deb)"

if [ "$check" -eq 1 ]; then
    bash "$root/scripts/check-package.sh" "$deb"
fi
echo "$deb"
