#!/usr/bin/env bash
# The built manual pages, English in MAN_ROOT/man1 and Japanese in MAN_ROOT/ja/man1: man renders
# each without a warning (as lintian checks it), the page holds every line of the program's
# --help in its language (so the two never disagree), it has the sections a user looks for, and
# its NAME line reads as whatis and apropos index it (lexgrog, as mandb reads it).
# Usage: manpage_test.sh MAN_ROOT PROGRAM...
man_root=$1
shift
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
# Text without white space and the list separators, which the page sets as line breaks.
squeeze() { tr -d ' \n\t、,'; }

for language in en ja; do
    folder=$man_root/man1
    [ "$language" = ja ] && folder=$man_root/ja/man1
    for program in "$@"; do
        name=$(basename "$program")
        page="$folder/$name.1.gz"
        [ -f "$page" ] || { fail "no manual page $page"; continue; }
        warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about $page: $warnings"

        text=$(man -l "$page" 2>/dev/null)
        flat=$(squeeze <<<"$text")
        while IFS= read -r line; do
            # help2man turns these headings into the SYNOPSIS, OPTIONS and EXIT STATUS sections.
            [ "$line" = "Options:" ] || [ "$line" = "オプション:" ] && continue
            [[ $line == "Usage: "* ]] && line="$name ${line#Usage: * }"
            [[ $line == "使い方: "* ]] && line="$name ${line#使い方: * }"
            line=${line#終了ステータス: }
            line=${line#Exit status: }
            wanted=$(squeeze <<<"$line")
            [ -z "$wanted" ] && continue
            [[ $flat == *"$wanted"* ]] || fail "$page lacks this line of --help: $line"
        done < <(TEVRA_LANG=$language "$program" --help)

        for section in NAME SYNOPSIS DESCRIPTION OPTIONS "INPUT FILES" "EXIT STATUS" EXAMPLES \
            "SEE ALSO"; do
            grep -q "^$section\$" <<<"$text" || fail "$page has no $section section"
        done
        grep -q "^       0  *[^ ]" <<<"$text" || fail "$page does not describe exit status 0"

        # "PAGE: "NAME - DESCRIPTION"": no break points or escapes in the text, and the
        # description in the page's language.
        index=$(lexgrog "$page" 2>&1)
        description=${index#*: \"$name - }
        description=${description%\"}
        if [[ $index != *": \"$name - "* ]] || [[ $description == *[:\\]* ]]; then
            fail "lexgrog indexes $page as: $index"
        elif [ "$language" = ja ] && ! grep -qP '\p{Han}' <<<"$description"; then
            fail "the Japanese $page has this NAME line: $description"
        elif [ "$language" = en ] && grep -qP '[^\x20-\x7e]' <<<"$description"; then
            fail "the English $page has this NAME line: $description"
        fi
    done
done
exit $failed
