#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages, when missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  juce-modules-source fst-dev lv2-dev
  libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libfreetype-dev libfontconfig1-dev libcurl4-gnutls-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation xvfb xauth
  # the Windows plug-ins: MinGW-w64 cross toolchain, zlib, Debian's source tools, and wine to run them
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The static MinGW libpng and libjpeg-turbo of the Windows build, from Debian's sources (built once, cached).
"$(dirname "$0")/mingw-deps.sh" > /dev/null
