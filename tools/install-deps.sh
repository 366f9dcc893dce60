#!/usr/bin/env bash
# Installs everything the build, the tests and the program need on Debian
# bookworm. Skips apt entirely when every package is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
    juce-modules-source juce-modules-source-data
    libasound2-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libsleef-dev
    xvfb xauth xdotool imagemagick openbox x11-utils
    librsvg2-bin fonts-dejavu-core python3
    zam-plugins
    stress-ng
    # The plug-ins' host tests: Ardour's headless session runner, the LV2
    # tools, qtractor and jalv on a JACK dummy server.
    lv2-dev lilv-utils sordi ardour qtractor jackd2 jalv
    # Audacity: the LV2 editor in its effect dialog and realtime effects.
    audacity
    # The program's desktop entry, checked as installed.
    desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
