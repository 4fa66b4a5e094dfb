#!/bin/bash
# Fails when a text marked for translation in the window's sources has no English in the .ts:
# lupdate merges the texts of the sources into a copy of the catalog, marking new ones unfinished.
# Usage: ts_complete_test.sh LUPDATE SOURCE_FOLDER TS_FILE
set -euo pipefail
lupdate=$1 sources=$2 catalog=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$catalog" "$work/check.ts"
"$lupdate" -silent -no-obsolete "$sources" -ts "$work/check.ts" >/dev/null 2>&1
# Each message with an unfinished or empty translation, by its source text.
missing=$(python3 - "$work/check.ts" <<'PY'
import sys, xml.etree.ElementTree as ET
for message in ET.parse(sys.argv[1]).iter('message'):
    translation = message.find('translation')
    if translation.get('type') == 'unfinished' or not (translation.text or '').strip():
        print(repr(message.find('source').text))
PY
)
if [[ -n $missing ]]; then
    echo "no English in $(basename "$catalog") for:"
    echo "$missing"
    echo "update the catalog with: cmake --build build --target tevra_ui_lupdate; then translate in it"
    exit 1
fi
echo "every marked text of the window has its English"
