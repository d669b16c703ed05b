#!/usr/bin/env bash
# The golden renders' digests as the engine renders them now, one scene a line ("name<TAB>digest").
# After a deliberate change of the sound: check that only the scenes it should move have moved, then
#   scripts/golden-digests.sh --write
# puts the new digests into tests/engine/GoldenRenderTest.cpp, scene by scene (review the diff, and name
# the change of sound in the commit).
#
#   scripts/golden-digests.sh [--write] [BUILD_DIR]      (BUILD_DIR: a configured build with tests; default build)
set -euo pipefail
cd "$(dirname "$0")/.."

write=0
if [ "${1:-}" = "--write" ]; then
  write=1
  shift
fi
dir="${1:-build}"

cmake --build "$dir" --target velmor_engine_tests -j"$(nproc)" > /dev/null
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
VELMOR_GOLDEN_DIGESTS="$out" "$dir/tests/velmor_engine_tests" --gtest_filter='Scenes/GoldenRender.*' > /dev/null || true
if [ ! -s "$out" ]; then
  echo "no digests were rendered (is $dir configured with VELMOR_BUILD_TESTS=ON?)" >&2
  exit 1
fi
cat "$out"

if [ "$write" = 1 ]; then
  python3 - "$out" tests/engine/GoldenRenderTest.cpp <<'PY'
import re, sys
digests = dict(line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if "\t" in line)
path = sys.argv[2]
text = open(path).read()
changed = 0
digest_literal = re.compile(r"0x[0-9a-f]{16}ull")
for name, digest in digests.items():
    # The scene's entry: its quoted name, then its digest as the first 64-bit literal after it.
    at = text.find('{ "' + name + '",')
    m = digest_literal.search(text, at) if at >= 0 else None
    if m is None:
        sys.exit("scene not found in the table: " + name)
    if m.group(0) != digest:
        text = text[: m.start()] + digest + text[m.end():]
        changed += 1
open(path, "w").write(text)
print(f"{changed} digest(s) written", file=sys.stderr)
PY
fi
