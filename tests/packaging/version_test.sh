#!/usr/bin/env bash
# Every program answers --version with its name and the project's version, and exit status 0.
# Usage: version_test.sh VERSION PROGRAM...
set -u
version=$1
shift
failed=0
for program in "$@"; do
    name=$(basename "$program")
    output=$("$program" --version 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || [ "$output" != "$name $version" ]; then
        echo "FAIL: $name --version gave status $status and \"$output\"," \
            "expected 0 and \"$name $version\"" >&2
        failed=1
    fi
done
exit $failed
