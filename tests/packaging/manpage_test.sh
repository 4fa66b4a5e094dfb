#!/usr/bin/env bash
# The built manual pages: man renders each without a warning (as lintian checks it), the page
# holds every line of the program's --help (so the two never disagree), and it has the
# sections a user looks for.
# Usage: manpage_test.sh MAN_DIR PROGRAM...
man_dir=$1
shift
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
# Text without white space and the list separator, which the page sets as line breaks.
squeeze() { tr -d ' \n\t、'; }

for program in "$@"; do
    name=$(basename "$program")
    page="$man_dir/$name.1.gz"
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $name.1: $warnings"

    text=$(man -l "$page" 2>/dev/null)
    flat=$(squeeze <<<"$text")
    while IFS= read -r line; do
        # help2man turns these headings into the SYNOPSIS, OPTIONS and EXIT STATUS sections.
        [ "$line" = "Options:" ] && continue
        [[ $line == "Usage: "* ]] && line="$name ${line#Usage: * }"
        line=${line#終了ステータス: }
        wanted=$(squeeze <<<"$line")
        [ -z "$wanted" ] && continue
        [[ $flat == *"$wanted"* ]] || fail "$name.1 lacks this line of --help: $line"
    done < <("$program" --help)

    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "INPUT FILES" "EXIT STATUS" EXAMPLES \
        "SEE ALSO"; do
        grep -q "^$section\$" <<<"$text" || fail "$name.1 has no $section section"
    done
    grep -q "^       0  *[^ ]" <<<"$text" || fail "$name.1 does not describe exit status 0"
done
exit $failed
