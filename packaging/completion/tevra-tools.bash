# bash completion for tevra-batch, tevra-import and tevra-make-scene.
# The options come from the tool's own --help (read once per shell), so they follow the tool;
# the table below only says which kind of file an option takes.

# Prints the kind of value an option of a tool takes: a file pattern (extglob, without "*."),
# "dir", "file", "words:W..." (these words) or nothing (complete no file names).
_tevra_value_kind() {
    case "$1 $2" in
    "tevra-batch FILE") echo tev ;;
    "tevra-batch --ground-truth") echo tev ;;
    "tevra-batch --mask" | "tevra-batch --surface-mask") echo uchar ;;
    "tevra-batch --height") echo '@(tif|tiff)' ;;
    "tevra-batch --height-preview") echo png ;;
    "tevra-batch --mesh") echo ply ;;
    "tevra-batch -o" | "tevra-batch --out" | "tevra-batch --export") echo dir ;;
    "tevra-import FILE") echo '@(png|jpg|jpeg|tif|tiff)' ;;
    "tevra-import --lp") echo lp ;;
    "tevra-import --lights" | "tevra-import --light-files" | "tevra-import --intensities") echo file ;;
    "tevra-import -o" | "tevra-import --out") echo dir ;;
    "tevra-import --linearize") echo "words:none srgb" ;;
    "tevra-make-scene -o" | "tevra-make-scene --out") echo dir ;;
    esac
}

# Reads the option lines of "TOOL --help" ("  -o,--out TEXT=.   text") into
# _tevra_options[TOOL] (every name), _tevra_takes[TOOL NAME] (the value's type: TEXT, INT ...,
# with ":{a,b}" for a choice and a trailing " ..." for several values).
declare -gA _tevra_options _tevra_takes
_tevra_read_help() {
    local tool=$1 line names type name
    [[ -n ${_tevra_options[$tool]+set} ]] && return
    _tevra_options[$tool]=""
    while IFS= read -r line; do
        [[ $line =~ ^\ {1,10}(-[^[:space:]]+)(\ +([A-Z]+[^[:space:]]*)( \.\.\.)?)? ]] || continue
        names=${BASH_REMATCH[1]}
        type=${BASH_REMATCH[3]}${BASH_REMATCH[4]}
        for name in ${names//,/ }; do
            _tevra_options[$tool]+=" $name"
            [[ -n $type ]] && _tevra_takes["$tool $name"]=$type
        done
    done < <(LC_ALL=C.UTF-8 "$2" --help 2>/dev/null)
}

# Completes file names of one kind into COMPREPLY.
_tevra_complete_kind() {
    case "$1" in
    "") COMPREPLY=() ;;
    dir) _filedir -d ;;
    file) _filedir ;;
    words:*) mapfile -t COMPREPLY < <(compgen -W "${1#words:}" -- "$cur") ;;
    *) _filedir "$1" ;;
    esac
}

_tevra_tools() {
    local cur prev words cword
    _init_completion -s || return
    local tool=${1##*/}
    _tevra_read_help "$tool" "$1"

    # The option whose value is being written: the word before, or for an option that takes
    # several values, the last option before.
    local option="" type="" i
    if [[ $prev == -* ]]; then
        option=$prev
    else
        for ((i = cword - 1; i > 0; i--)); do
            if [[ ${words[i]} == -* ]]; then
                [[ ${_tevra_takes["$tool ${words[i]}"]} == *" ..." ]] && option=${words[i]}
                break
            fi
        done
    fi
    [[ -n $option ]] && type=${_tevra_takes["$tool $option"]}

    if [[ -n $type ]]; then
        if [[ $type =~ \{([^}]*)\} ]]; then
            local choices=${BASH_REMATCH[1]}
            mapfile -t COMPREPLY < <(compgen -W "${choices//,/ }" -- "$cur")
        else
            _tevra_complete_kind "$(_tevra_value_kind "$tool" "$option")"
        fi
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_tevra_options[$tool]}" -- "$cur")
        return
    fi
    _tevra_complete_kind "$(_tevra_value_kind "$tool" FILE)"
}
complete -F _tevra_tools tevra-batch tevra-import tevra-make-scene
