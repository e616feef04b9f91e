#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Kestrova needs on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-x gstreamer1.0-gl timgm6mb-soundfont
  shared-mime-info adwaita-icon-theme hicolor-icon-theme fonts-dejavu-core fonts-liberation2
  xvfb xauth trayer xdotool x11-utils xclip jwm weston qt6-wayland
  dbus systemd playerctl desktop-file-utils xdg-utils libglib2.0-bin file
  pkg-config cmake g++ libgtest-dev libbenchmark-dev clang-format
  python3-gi gir1.2-totemplparser-1.0
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio libtag1-dev
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools appstream lintian debhelper fakeroot
)
# Running the player needs no test tools, but it does need audio output through the desktop.
if [ "${1:-}" = "--run-only" ]; then
  packages=(
    qt6-base-dev qt6-wayland libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-x gstreamer1.0-gl
    gstreamer1.0-pulseaudio timgm6mb-soundfont libtag1-dev qt6-l10n-tools qt6-tools-dev
    shared-mime-info adwaita-icon-theme hicolor-icon-theme fonts-dejavu-core fonts-liberation2
    pkg-config cmake g++ libgl-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
