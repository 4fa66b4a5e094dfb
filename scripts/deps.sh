#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, skipping those already
# installed. As root it runs apt-get itself; otherwise it prints the line to run and fails.
set -euo pipefail

packages=(
    build-essential cmake pkg-config python3
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libstb-dev
    qt6-base-dev libgl-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
    libfftw3-dev libeigen3-dev libpng-dev libtiff-dev libjpeg-dev libopenexr-dev
    clang clang-format libclang-rt-14-dev libomp-14-dev
    libmatio-dev zlib1g-dev parallel locales
    xvfb xauth fonts-noto-cjk libxcb-xkb-dev xdotool
    help2man man-db bash-completion dpkg-dev lintian appstream
)

# The German locale of the light reader's test (a decimal comma must not change "0.5"). Only
# root can generate it; otherwise the test says it is missing.
german_locale() {
    locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale de_DE.UTF-8 is missing (one test needs it): sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
        return 0
    fi
    echo "Generating the locale de_DE.UTF-8"
    if [ -f /etc/locale.gen ] && grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen; then
        sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        locale-gen >/dev/null
    else
        localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    german_locale
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
german_locale
