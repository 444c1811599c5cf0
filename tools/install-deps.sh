#!/usr/bin/env bash
# Installs the Debian packages that the terminal, its tests and its benchmarks need.
# Does nothing when they are all present; otherwise installs the missing ones with apt-get.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-declarative-dev libqt6sql6-sqlite qt6-image-formats-plugins qt6-webengine-dev
  zlib1g-dev libminizip-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev lld
  fonts-wqy-microhei fonts-arphic-ukai fonts-liberation2
  qt6-translations-l10n
  xvfb xauth xdotool imagemagick
  golang-github-mmcdole-gofeed-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
