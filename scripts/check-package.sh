#!/usr/bin/env bash
# Checks a built Debian package of Tevra as a user would meet it: lintian, then unpacked into
# a scratch root (dpkg -x) the files it lists, the installed programs, manual pages, completion
# and AppStream metadata. Usage: scripts/check-package.sh tevra_VERSION_ARCH.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deb="$(realpath "$1")"
version="$(dpkg-deb -f "$deb" Version)"

echo "lintian $deb"
lintian --fail-on error,warning --display-info "$deb"

# apt could install it here: every dependency found from the binaries is a known package.
apt-get install --simulate -qq "$deb" >/dev/null
echo "apt can install $(dpkg-deb -f "$deb" Package) $version with: $(dpkg-deb -f "$deb" Depends)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"

# Every entry of the package's list is in the scratch root.
missing=0
while read -r path; do
    path="${path#./}"
    path="${path%% -> *}"
    if [ ! -e "$scratch/root/$path" ] && [ ! -L "$scratch/root/$path" ]; then
        echo "listed but not unpacked: /$path" >&2
        missing=1
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
[ "$missing" -eq 0 ]
echo "all $(dpkg-deb --fsys-tarfile "$deb" | tar -t | wc -l) listed entries are there"

# The installed programs: the version of the package, and a whole run on a generated scene.
bash "$root/tests/packaging/version_test.sh" "$version" \
    "$bin/tevra" "$bin/tevra-batch" "$bin/tevra-import" "$bin/tevra-make-scene"
"$bin/tevra-batch" --version
"$bin/tevra-make-scene" --quiet --out "$scratch/scene" --lights 4
"$bin/tevra-batch" --quiet --out "$scratch/results" --iterations 20 \
    --ground-truth "$scratch/scene/scene.640.480.gtnormal.tev" \
    "$scratch"/scene/scene.*.uchar.img.tev "$scratch"/scene/scene.*.light.tev
size="$(stat -c %s "$scratch/results/scene-new.640.480.normal.tev")"
[ "$size" -eq 7372800 ] || { echo "the installed batch tool wrote $size bytes" >&2; exit 1; }

# The installed manual pages and completion.
bash "$root/tests/packaging/manpage_test.sh" "$scratch/root/usr/share/man" \
    "$bin/tevra" "$bin/tevra-batch" "$bin/tevra-import" "$bin/tevra-make-scene"
# "man tevra-batch" finds the page by name.
for program in tevra tevra-batch tevra-import tevra-make-scene; do
    man -M "$scratch/root/usr/share/man" -w "$program"
done
# The AppStream metadata software centres read, and the desktop entry it names.
metainfo="$scratch/root/usr/share/metainfo/org.example.tevra.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo"
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
[ -f "$scratch/root/usr/share/applications/$launchable" ] ||
    { echo "the metadata names $launchable, which the package does not hold" >&2; exit 1; }
# One main category of the desktop menu specification, so menus list it in one place.
main="$(sed -n 's/^Categories=//p' "$scratch/root/usr/share/applications/$launchable" | tr ';' '\n' |
    grep -cx 'AudioVideo\|Audio\|Video\|Development\|Education\|Game\|Graphics\|Network\|Office\|Science\|Settings\|System\|Utility')"
[ "$main" -eq 1 ] || { echo "the desktop entry has $main main categories" >&2; exit 1; }
completions="$scratch/root/usr/share/bash-completion/completions"
for tool in tevra-batch tevra-import tevra-make-scene; do
    bash "$root/tests/packaging/completion_test.sh" "$completions/$tool" \
        "$bin/tevra-batch" "$bin/tevra-import" "$bin/tevra-make-scene"
done
# bash-completion finds them by the command's name, where the package puts them.
for tool in tevra-batch tevra-import tevra-make-scene; do
    XDG_DATA_DIRS="$scratch/root/usr/share" bash -c 'source /usr/share/bash-completion/bash_completion
        __load_completion "$1" && complete -p "$1"' - "$tool"
done
echo "package checked: $deb"
