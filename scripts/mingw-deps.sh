#!/usr/bin/env bash
# Builds the static MinGW-w64 libpng and libjpeg-turbo that the Windows plug-ins link (Debian's framework
# package leaves its bundled copies out), from Debian's source packages, once: the result is kept in
# ${VELMOR_MINGW_DEPS:-~/.cache/velmor-mingw}/prefix and rebuilt only when this script or the toolchain
# file changes. Prints the prefix on its last line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
deps="${VELMOR_MINGW_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/velmor-mingw}"
prefix="$deps/prefix"
recipe="$(cat "$0" "$toolchain" | sha256sum | cut -c1-16)"

if [ -f "$prefix/velmor-deps.stamp" ] && grep -qx "recipe $recipe" "$prefix/velmor-deps.stamp"; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# apt-get source needs deb-src entries: mirror the binary entries of Debian's sources when there are none.
if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $sudo_cmd tee /etc/apt/sources.list.d/velmor-deb-src.sources > /dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | $sudo_cmd tee /etc/apt/sources.list.d/velmor-deb-src.list > /dev/null
  fi
  $sudo_cmd apt-get update -qq
fi

work="$deps/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
set -E
trap 'echo "building the MinGW libraries failed; logs in $work" >&2; tail -n 20 "$work"/*.log >&2' ERR

# Fetches and unpacks (with Debian's patches) the newest listed version of a source package that the mirror
# serves, and prints its folder.
fetch_source() {
  local package="$1" version
  for version in $(apt-cache showsrc --only-source "$package" | awk '/^Version:/ { print $2 }' \
                   | sort -u | sort -r -V); do
    if (cd "$work" && apt-get source -qq "$package=$version" > "$work/$package.log" 2>&1); then
      echo "$package $version" >> "$work/versions"
      local upstream="${version#*:}"
      echo "$work/$package-${upstream%-*}"
      return 0
    fi
  done
  echo "could not fetch the source of $package" >&2
  cat "$work/$package.log" >&2
  return 1
}

png_src="$(fetch_source libpng1.6)"
jpeg_src="$(fetch_source libjpeg-turbo)"

export SOURCE_DATE_EPOCH=1700000000
common=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=.")

mkdir -p "$prefix/include" "$prefix/lib"

cmake -S "$png_src" -B "$work/build-png" "${common[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
  > "$work/png-configure.log"
nice cmake --build "$work/build-png" --target png_static -j2 > "$work/png-build.log"
cp "$png_src/png.h" "$png_src/pngconf.h" "$work/build-png/pnglibconf.h" "$prefix/include/"
cp "$work/build-png/libpng16.a" "$prefix/lib/libpng.a"

cmake -S "$jpeg_src" -B "$work/build-jpeg" "${common[@]}" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
  > "$work/jpeg-configure.log"
nice cmake --build "$work/build-jpeg" --target jpeg-static -j2 > "$work/jpeg-build.log"
# The framework reads the library's internals (JPEG_INTERNALS): jpegint.h goes with the public headers.
cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$jpeg_src/jpegint.h" \
   "$work/build-jpeg/jconfig.h" "$prefix/include/"
cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"

# The framework declares boolean in its own namespace around jpeglib.h, after windows.h has already
# brought rpcndr.h's: the configuration header must declare it every time.
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1 /* always: the framework wraps this header in its own namespace */|' \
  "$prefix/include/jconfig.h"
grep -q '^#if 1 /\* always' "$prefix/include/jconfig.h"

{ echo "recipe $recipe"; cat "$work/versions"; } > "$prefix/velmor-deps.stamp"
rm -rf "$work"
echo "$prefix"
