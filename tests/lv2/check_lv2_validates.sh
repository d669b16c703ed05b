#!/usr/bin/env bash
# Validates the built LV2 bundle's description (manifest, plug-in, editor) with sord_validate against the LV2
# specification's own bundles (lv2-dev): every property used is defined, with its subject in its domain and
# its object in its range. Fails on any error.
#
#   check_lv2_validates.sh BUNDLE [SPECIFICATION_FOLDER (default /usr/lib/lv2)]
set -euo pipefail
bundle="$1"
specs="${2:-/usr/lib/lv2}"
fail() { echo "FAIL: $*"; exit 1; }

command -v sord_validate > /dev/null || fail "no sord_validate (Debian package sordi)"
[ -f "$specs/core.lv2/lv2core.ttl" ] || fail "no LV2 specification bundles in $specs (Debian package lv2-dev)"
for name in manifest dsp ui; do
  [ -f "$bundle/$name.ttl" ] || fail "no $name.ttl in $bundle"
done

set +e
report="$(sord_validate -l "$specs"/*.lv2/*.ttl "$bundle"/*.ttl 2>&1)"
status=$?
set -e
summary="$(printf '%s\n' "$report" | grep '^Found ' || true)"
if [ "$status" -ne 0 ] || ! printf '%s\n' "$summary" | grep -q '^Found 0 errors'; then
  printf '%s\n' "$report" | grep -v '^Found ' | head -60
  fail "the LV2 description does not validate: ${summary:-sord_validate exited with $status}"
fi
echo "LV2 description validates: $summary"
