#!/usr/bin/env bash
# The bash completion of the command-line tools, in a real bash with bash-completion loaded:
# it is registered, completes options from --help, offers the choices of an option and only
# the file names of the kind an option takes, and names no option the tools do not have.
# Usage: completion_test.sh COMPLETION_FILE TOOL_PATH...
completion=$(realpath "$1")
shift
for tool in "$@"; do PATH="$(cd "$(dirname "$tool")" && pwd):$PATH"; done
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck disable=SC1090
source "$completion"

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# complete_line WORD... : runs the completion on the command line "WORD...", the cursor at the
# end of the last word (which may be empty), and prints the candidates sorted, one a line.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tevra_tools "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect "WORD..." "CANDIDATE..." : the candidates, space-separated and sorted.
expect() {
    local line=$1 wanted=$2 got
    local words
    read -r -a words <<<"$line"
    [[ $line == *" " ]] && words+=("")
    got=$(complete_line "${words[@]}" | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$wanted" ] || fail "completing \"$line\" gave \"$got\", expected \"$wanted\""
}

for tool in tevra-batch tevra-import tevra-make-scene; do
    complete -p "$tool" 2>/dev/null | grep -q -- "-F _tevra_tools" ||
        fail "no completion registered for $tool"
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir out
touch scene.0.light.tev scene.0.640.480.uchar.img.tev mask.640.480.uchar mug.ply mug.PNG \
    photo.jpg lights.txt set.lp cat.tga sphere.pgm gt.npy

# Options from --help, including a short one and one of a titled group.
expect "tevra-batch --ground" "--ground-truth"
expect "tevra-batch --height" "--height --height-preview"
expect "tevra-make-scene --hi" "--highlights"
expect "tevra-import --lig" "--light-files --lights"
expect "tevra-batch -" "$(tevra-batch --help | grep -o -- '^  -[^ ]*\(, -[^ ]*\)*' |
    tr -d ',' | tr ' ' '\n' | grep . | sort | tr '\n' ' ' | sed 's/ $//')"
# The choices written in --help, and only those.
expect "tevra-batch --integrator " "fc poisson"
expect "tevra-batch --method " "least-squares median-triple robust"
expect "tevra-batch --method r" "robust"
expect "tevra-batch --normal-y u" "up"
expect "tevra-import --gt-y " "down up"
expect "tevra-import --linearize " "none srgb"
# File names of the option's kind (folders stay, to walk into).
expect "tevra-batch " "out scene.0.640.480.uchar.img.tev scene.0.light.tev"
expect "tevra-batch --mesh " "mug.ply out"
expect "tevra-batch --mask " "mask.640.480.uchar out"
expect "tevra-batch --ground-truth " "out scene.0.640.480.uchar.img.tev scene.0.light.tev"
expect "tevra-batch --surface-mask " "mask.640.480.uchar out"
expect "tevra-batch -o " "out"
expect "tevra-batch --export " "out"
expect "tevra-import " "cat.tga mug.PNG out photo.jpg sphere.pgm"
expect "tevra-import --mask " "cat.tga mug.PNG out photo.jpg sphere.pgm"
expect "tevra-import --sphere-mask " "cat.tga mug.PNG out photo.jpg sphere.pgm"
expect "tevra-import --calibrate-sphere " "cat.tga lights.txt mug.PNG out photo.jpg sphere.pgm"
expect "tevra-import --calibrate-sphere a.png " "cat.tga lights.txt mug.PNG out photo.jpg sphere.pgm"
expect "tevra-import --ground-truth " \
    "gt.npy mug.PNG out scene.0.640.480.uchar.img.tev scene.0.light.tev"
expect "tevra-import --dataset " "lights.txt out"
expect "tevra-import --lp " "out set.lp"
all="cat.tga gt.npy lights.txt mask.640.480.uchar mug.PNG mug.ply out photo.jpg \
scene.0.640.480.uchar.img.tev scene.0.light.tev set.lp sphere.pgm"
expect "tevra-import --light-files a " "$all"
expect "tevra-import --out-lights " "$all"
expect "tevra-make-scene --out " "out"
# Numbers: no file names.
expect "tevra-batch --iterations " ""
expect "tevra-batch --threads " ""
expect "tevra-make-scene --lights " ""
expect "tevra-import --select " ""

# Every option the completion gives a kind of file must be an option of the tool.
while read -r tool option; do
    _tevra_read_help "$tool" "$tool"
    # shellcheck disable=SC2154  # filled by the completion file
    [[ " ${_tevra_options[$tool]} " == *" $option "* ]] ||
        fail "the completion names $option, which $tool --help does not list"
done < <(grep -o '"tevra-[a-z-]* -[-a-z]*"' "$completion" | tr -d '"')

exit $failed
