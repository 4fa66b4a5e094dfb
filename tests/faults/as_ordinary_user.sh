#!/usr/bin/env bash
# Runs a test program as the user nobody when started as root, else as it is. Exits 77 (the
# test is skipped) when nobody cannot run the program, saying why.
set -euo pipefail
setpriv=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
as_nobody=("$setpriv" --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$1"; then
    echo "skipped: the user nobody cannot run $1 (a folder on its way is closed to others)" >&2
    exit 77
fi
exec "${as_nobody[@]}" "$@"
