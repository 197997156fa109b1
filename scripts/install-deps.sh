#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Idempotent and non-interactive; returns at once when all are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev qt6-qpa-plugins
    libicu-dev libxcb1-dev libxcb-xtest0-dev libwayland-dev qt6-wayland
    libgtest-dev libgmock-dev libbenchmark-dev libsimpleini-dev
    clang libclang-rt-14-dev
    xvfb xclip xdotool trayer x11-utils x11-xserver-utils imagemagick openbox
    sway xwayland wl-clipboard foot
    syncthing curl jq
    xauth procps fonts-dejavu-core
    breeze-icon-theme xdg-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
