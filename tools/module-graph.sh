#!/usr/bin/env bash
# The folders of src/ as their includes show them and as their link lines show them, and where
# the two differ.
#
#   tools/module-graph.sh [BUILD]     BUILD: a configured build tree (default: build/ of this
#                                     checkout)
#
# For each folder src/F or src/io/F with a library (tevra_F): the other folders whose
# headers its files include, the libraries of src/ its target links directly (read from
# cmake --graphviz; the interface tevra_core stands for its members), and every folder that is
# included but not linked, or linked but not included. A link is public exactly when one of the
# folder's own headers includes the other folder; one that only its .cpp files need is private.
# CMAKE names the cmake program (default: cmake on the PATH).
# Exit status: 0 when the two graphs agree, 1 when some folder differs, 2 on a usage error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [ $# -gt 1 ] || [ ! -f "$build/CMakeCache.txt" ]; then
    sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d' | sed 's/^# \{0,1\}//' >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"${CMAKE:-cmake}" --graphviz="$work/graph.dot" "$build" >/dev/null
# "A B public" or "A B private" for every direct link, from the comments cmake writes beside the
# edges; cmake draws a private link dotted.
sed -n -e 's/.*style = dotted.*\/\/ \(tevra_[a-z_]*\) -> \(tevra_[a-z_]*\)$/\1 \2 private/p' \
    -e 's/.*\/\/ \(tevra_[a-z_]*\) -> \(tevra_[a-z_]*\)$/\1 \2 public/p' "$work/graph.dot" |
    sort -u >"$work/links"

# A folder's library is named for its last part: src/io/codecs holds tevra_codecs.
target_of() { echo "tevra_${1##*/}"; }
folder_of() {
    local name="${1#tevra_}"
    if [ -d "$root/src/$name" ]; then echo "$name"; elif [ -d "$root/src/io/$name" ]; then echo "io/$name"; fi
}
# linked_folders TARGET [public|private]: the folders whose libraries TARGET links (only so).
linked_folders() {
    local target
    while read -r target; do
        if [ "$target" = tevra_core ]; then
            awk '$1 == "tevra_core" { print $2 }' "$work/links"
        else
            echo "$target"
        fi
    done < <(awk -v t="$1" -v k="${2:-}" '$1 == t && (k == "" || $3 == k) { print $2 }' \
        "$work/links") | while read -r target; do
        local folder
        folder="$(folder_of "$target")"
        if [ -n "$folder" ]; then echo "$folder"; fi
    done | sort -u
}

# A list of lines as one line of words.
words() { tr '\n' ' ' <<<"$1" | sed 's/ *$//'; }
# included_folders DIR FOLDER GLOB...: the other folders of src/ that DIR's files of those names
# include.
included_folders() {
    local dir="$1" folder="$2"
    shift 2
    grep -rhoE '^#include "(io/)?[a-z_]+/' "$dir" "$@" | sed 's/#include "//; s/\/$//' |
        sort -u | grep -vx "$folder" | while read -r f; do [ -d "$root/src/$f" ] && echo "$f"; done ||
        true
}
# only A B: the lines of A that B lacks.
only() { comm -23 <(echo "$1" | sed '/^$/d') <(echo "$2" | sed '/^$/d'); }
# both A B: the lines A and B share.
both() { comm -12 <(echo "$1" | sed '/^$/d') <(echo "$2" | sed '/^$/d'); }
# report LABEL LIST: one line when LIST is not empty, and the exit status 1.
report() {
    if [ -n "$2" ]; then
        printf '%-12s %s: %s\n' "" "$1" "$(words "$2")"
        status=1
    fi
}

status=0
for dir in "$root"/src/*/ "$root"/src/io/*/; do
    folder="${dir#"$root"/src/}"
    folder="${folder%/}"
    target="$(target_of "$folder")"
    grep -q "^$target " "$work/links" || grep -q "\"$target\"" "$work/graph.dot" || continue
    included="$(included_folders "$dir" "$folder" --include='*.h' --include='*.cpp' --include='*.inc')"
    inHeaders="$(included_folders "$dir" "$folder" --include='*.h')"
    linked="$(linked_folders "$target")"
    linkedPublic="$(linked_folders "$target" public)"
    linkedPrivate="$(linked_folders "$target" private)"
    printf '%-12s includes: %s\n' "$folder" "$(words "$included")"
    printf '%-12s links:    %s\n' "" "$(words "$linked")"
    printf '%-12s public:   %s\n' "" "$(words "$linkedPublic")"
    report "included, not linked" "$(only "$included" "$linked")"
    report "linked, not included" "$(only "$linked" "$included")"
    report "a header includes it, linked private" "$(both "$inHeaders" "$linkedPrivate")"
    report "linked public, no header includes it" "$(only "$linkedPublic" "$inHeaders")"
done
exit $status
