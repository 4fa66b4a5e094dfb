#!/usr/bin/env bash
# Names every C++ file of the checkout that the project's .clang-format would change.
# Usage: tools/check-format.sh [CLANG_FORMAT]   Exit status: 0 all formatted, 1 some are not.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
format="${1:-clang-format}"
cd "$root"
status=0
while IFS= read -r -d '' file; do
    if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (clang-format -i $file)"
        status=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.inc')
exit "$status"
