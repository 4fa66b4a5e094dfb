# bash completion for tevra-batch, tevra-import and tevra-make-scene.
# The options, their placeholders and their choices come from the tool's own --help (read once
# per shell, in English and unwrapped), so they follow the tool; the table below only says which
# kind of file an option takes where the placeholder alone does not.

# extglob patterns (without "*.") of the pictures tevra-import reads.
_tevra_pictures='@(png|jpg|jpeg|tif|tiff|tga|pgm|ppm|pnm)'

# Prints the kind of value an option of a tool takes: a file pattern (extglob, without "*."),
# "dir", "file", "words:W..." (these words), "none" (complete nothing) or nothing (go by the
# placeholder of --help).
_tevra_value_kind() {
    case "$1 $2" in
    "tevra-batch FILE") echo tev ;;
    "tevra-batch --ground-truth") echo tev ;;
    "tevra-batch --mask" | "tevra-batch --surface-mask") echo uchar ;;
    "tevra-batch --height") echo '@(tif|tiff)' ;;
    "tevra-batch --height-preview") echo png ;;
    "tevra-batch --mesh") echo ply ;;
    "tevra-import IMAGE" | "tevra-import --mask" | "tevra-import --sphere-mask") echo "$_tevra_pictures" ;;
    "tevra-import --calibrate-sphere") echo "@(${_tevra_pictures:2:-1}|txt)" ;;
    "tevra-import --ground-truth") echo '@(mat|npy|tif|tiff|png|tev)' ;;
    "tevra-import --dataset") echo '@(txt)' ;;
    "tevra-import --lp") echo lp ;;
    "tevra-import --linearize") echo "words:none srgb" ;;
    esac
}

# Reads the option lines of "TOOL --help" ("  -o, --out DIR   text (…; default: .)") into
# _tevra_options[TOOL] (every name), _tevra_takes[TOOL NAME] (the placeholder: DIR, FILE, N ...,
# with a trailing "..." for several values) and _tevra_choices[TOOL NAME] (the words of "one of:").
declare -gA _tevra_options _tevra_takes _tevra_choices
_tevra_read_help() {
    local tool=$1 line names type name rest choices
    [[ -n ${_tevra_options[$tool]+set} ]] && return
    _tevra_options[$tool]=""
    while IFS= read -r line; do
        [[ $line =~ ^\ {1,10}(-[^[:space:],]+(,\ -[^[:space:],]+)*)(\ ([^[:space:]]+))?(.*)$ ]] || continue
        names=${BASH_REMATCH[1]}
        type=${BASH_REMATCH[4]}
        rest=${BASH_REMATCH[5]}
        choices=""
        [[ $rest =~ one\ of:\ ([^\;\)]*) ]] && choices=${BASH_REMATCH[1]//,/}
        for name in ${names//,/ }; do
            _tevra_options[$tool]+=" $name"
            [[ -n $type ]] && _tevra_takes["$tool $name"]=$type
            [[ -n $choices ]] && _tevra_choices["$tool $name"]=$choices
        done
    done < <(TEVRA_LANG=en COLUMNS=100000 "$2" --help 2>/dev/null)
}

# Completes values of one kind into COMPREPLY.
_tevra_complete_kind() {
    case "$1" in
    "" | none) COMPREPLY=() ;;
    dir) _filedir -d ;;
    file) _filedir ;;
    words:*) mapfile -t COMPREPLY < <(compgen -W "${1#words:}" -- "$cur") ;;
    *) _filedir "$1" ;;
    esac
}

# The kind of an option's value: the table's, else its choices, else by its placeholder.
_tevra_kind_of() {
    local tool=$1 option=$2 kind
    kind=$(_tevra_value_kind "$tool" "$option")
    if [[ -z $kind && -n ${_tevra_choices["$tool $option"]} ]]; then
        kind="words:${_tevra_choices["$tool $option"]}"
    elif [[ -z $kind ]]; then
        case "${_tevra_takes["$tool $option"]%...}" in
        DIR) kind=dir ;;
        FILE | PATH) kind=file ;;
        *) kind=none ;;
        esac
    fi
    echo "$kind"
}

_tevra_tools() {
    local cur prev words cword
    _init_completion -s || return
    local tool=${1##*/}
    _tevra_read_help "$tool" "$1"

    # The option whose value is being written: the word before, or for an option that takes
    # several values, the last option before.
    local option="" i
    if [[ $prev == -* ]]; then
        option=$prev
    else
        for ((i = cword - 1; i > 0; i--)); do
            if [[ ${words[i]} == -* ]]; then
                [[ ${_tevra_takes["$tool ${words[i]}"]} == *... ]] && option=${words[i]}
                break
            fi
        done
    fi
    if [[ -n $option && -n ${_tevra_takes["$tool $option"]} ]]; then
        _tevra_complete_kind "$(_tevra_kind_of "$tool" "$option")"
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_tevra_options[$tool]}" -- "$cur")
        return
    fi
    local positional=FILE
    [[ $tool == tevra-import ]] && positional=IMAGE
    _tevra_complete_kind "$(_tevra_value_kind "$tool" "$positional")"
}
complete -F _tevra_tools tevra-batch tevra-import tevra-make-scene
