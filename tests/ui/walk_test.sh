#!/usr/bin/env bash
# Starts the program's window as a user would, with a generated scene on the command line, and
# lets the scripted walk (tools/screenshot_tour) go through the menus, Compute, Iterate, every
# picture, the settings, the About box and the file dialogs. Passes when the program ends by
# itself and every window was seen.
# Usage: walk_test.sh SCREENSHOT_TOUR MAKE_SCENE
set -euo pipefail
tour="$1"
make_scene="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make_scene" --out "$work/scene" --prefix walk --lights 3 --seed 2 --quiet
mapfile -t files < <(ls "$work"/scene/walk.*.uchar.img.tev "$work"/scene/walk.*.light.tev)
"$tour" "$work/shots" "${files[@]}" >/dev/null
missing=0
for name in start file-menu view-menu compute-report compute-albedo iterate-report iterate-albedo render \
    settings settings-not-integer settings-negative about open-dialog save-dialog; do
    if ! ls "$work"/shots/*-"$name".png >/dev/null 2>&1; then
        echo "no picture of $name"
        missing=1
    fi
done
[ "$missing" -eq 0 ] && echo "1 passed, 0 failed"
exit "$missing"
