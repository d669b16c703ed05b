#!/usr/bin/env bash
# Installs what the Linux build needs, builds the plug-ins and the velmor tool in Release (not the tests),
# installs the plug-ins for this user and renders a demo.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_BENCHMARK=OFF
cmake --build build -j"$(nproc)" --target VELMOR_VST3 VELMOR_VST VELMOR_LV2 VELMOR_Standalone velmor

artefacts=build/source/VELMOR_artefacts/Release
mkdir -p ~/.vst3 ~/.vst ~/.lv2
rm -rf ~/.vst3/VELMOR.vst3 ~/.lv2/VELMOR.lv2
cp -r "$artefacts/VST3/VELMOR.vst3" ~/.vst3/
cp "$artefacts/VST/libVELMOR.so" ~/.vst/
cp -r "$artefacts/LV2/VELMOR.lv2" ~/.lv2/
echo "Installed VST3, VST2 and LV2 plug-ins into ~/.vst3, ~/.vst and ~/.lv2; the standalone app is $artefacts/Standalone/VELMOR"

./build/tools/velmor/velmor render --events scripts/demo-phrase.events --seconds 6 --out velmor-demo.wav
echo "Rendered the demo phrase to velmor-demo.wav"
