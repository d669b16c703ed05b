#!/usr/bin/env bash
# Checks the built plug-ins as a host would find them: entry points, LV2 manifest and the standalone app.
set -euo pipefail
artefacts="$1"
fail() { echo "FAIL: $*"; exit 1; }

vst3="$artefacts/VST3/VELMOR.vst3/Contents/x86_64-linux/VELMOR.so"
vst2="$artefacts/VST/libVELMOR.so"
lv2="$artefacts/LV2/VELMOR.lv2"

[ -f "$vst3" ] || fail "no VST3 module at $vst3"
nm -D --defined-only "$vst3" | grep -w GetPluginFactory > /dev/null || fail "VST3 module does not export GetPluginFactory"
[ -f "$vst2" ] || fail "no VST2 module at $vst2"
nm -D --defined-only "$vst2" | grep -w VSTPluginMain > /dev/null || fail "VST2 module does not export VSTPluginMain"

[ -f "$lv2/manifest.ttl" ] || fail "no LV2 manifest"
grep -q '<https://orvantix.example/plugins/velmor>' "$lv2/manifest.ttl" || fail "LV2 manifest lacks the absolute plug-in URI"
grep -q 'lv2:binary <libVELMOR.so>' "$lv2/manifest.ttl" || fail "LV2 manifest does not name the binary"
[ -f "$lv2/dsp.ttl" ] || fail "no LV2 dsp.ttl"
grep -q 'lv2:InstrumentPlugin' "$lv2/dsp.ttl" || fail "LV2 plug-in is not an instrument"
[ "$(grep -c 'a lv2:Parameter' "$lv2/dsp.ttl")" -eq 90 ] || fail "LV2 plug-in does not declare its 90 parameters"
grep -q '^plug:vcf_freq' "$lv2/dsp.ttl" || fail "LV2 parameters are not named by their identifiers"
! grep -q '<>' "$lv2"/*.ttl || fail "LV2 description holds an empty URI"
grep -q 'foaf:mbox <mailto:' "$lv2/dsp.ttl" || fail "LV2 maintainer has no mailto: mailbox"
grep -q 'doap:license <https://' "$lv2/dsp.ttl" || fail "LV2 plug-in declares no licence"

[ -x "$artefacts/Standalone/VELMOR" ] || fail "no standalone app"
echo "plug-in artefacts OK"
