#!/usr/bin/env bash
# Cross-builds the Windows deliverables with MinGW-w64 into out/windows-x64: the 64-bit VST3 bundle
# VELMOR.vst3 and the VST2 DLL libVELMOR.dll. With --with-tests it also builds the smoke-test hosts that
# scripts/test.sh runs under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh --windows
deps="$(./scripts/mingw-deps.sh | tail -n1)"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_BENCHMARK=OFF -DVELMOR_MINGW_DEPS="$deps"
targets=(VELMOR_VST3 VELMOR_VST)
[ "${1:-}" = "--with-tests" ] && targets+=(velmor_windows_hosts)
nice cmake --build build-win -j2 --target "${targets[@]}"

artefacts=build-win/source/VELMOR_artefacts/Release
release=out/windows-x64
rm -rf "$release"
mkdir -p "$release"
cp -r "$artefacts/VST3/VELMOR.vst3" "$release/"
cp "$artefacts/VST/libVELMOR.dll" "$release/"
echo "Windows plug-ins: $release/VELMOR.vst3 and $release/libVELMOR.dll"
