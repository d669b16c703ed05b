#!/usr/bin/env bash
# Installs what is missing from Debian's packages: what the Linux plug-ins and the velmor tool need to build,
# and with --tests what the test suite needs too (GoogleTest, a virtual display, clang with libFuzzer and the
# sanitizer runtimes, the LV2 tools), with --windows the MinGW-w64 cross toolchain and wine for the Windows
# plug-ins (and the static MinGW libraries built from Debian's sources, once).
#
#   scripts/setup.sh [--tests] [--windows]
set -euo pipefail

tests=0
windows=0
for option in "$@"; do
  case "$option" in
    --tests) tests=1 ;;
    --windows) windows=1 ;;
    *) echo "usage: $0 [--tests] [--windows]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake pkg-config
  juce-modules-source fst-dev lv2-dev
  libasound2-dev libjack-jackd2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libfreetype-dev libfontconfig1-dev libcurl4-gnutls-dev libgl-dev
  fonts-liberation
)
if [ "$tests" = 1 ]; then
  packages+=(
    libgtest-dev libgmock-dev xvfb xauth lilv-utils
    # the host checks: a real DAW (Ardour's headless Lua tool), jalv under jackd's dummy driver, and the
    # LV2 description's validator
    ardour jalv jackd2 sordi liblilv-dev
    # the fuzz targets and the sanitizer builds: clang with libFuzzer and the sanitizer runtimes
    clang-14 libclang-rt-14-dev libfuzzer-14-dev
    # the house format's check
    clang-format-14
    # the Standalone's check on JACK: its JACK client, Ctrl+Q sent to its window; screenshots when trying it
    xdotool imagemagick
  )
fi
if [ "$windows" = 1 ]; then
  # the Windows plug-ins: MinGW-w64 cross toolchain, zlib, Debian's source tools, and wine to run them
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev wine wine64)
fi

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

if [ "$windows" = 1 ]; then
  # The static MinGW libpng and libjpeg-turbo of the Windows build, from Debian's sources (built once, cached).
  "$(dirname "$0")/mingw-deps.sh" > /dev/null
fi
