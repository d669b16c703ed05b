#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh --tests --windows
# The house format first: a file out of it fails at once.
./scripts/format.sh --check
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCHMARK=ON
cmake --build build -j"$(nproc)"
# The editor tests need a display; a virtual one serves when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  xvfb-run -a ctest --test-dir build --output-on-failure
else
  ctest --test-dir build --output-on-failure
fi

# The fuzz targets of every reader of outside input, a few seconds each (scripts/fuzz.sh --seconds N for longer).
./scripts/fuzz.sh --seconds 10

# The Windows deliverables: cross-built, their DLLs checked, and loaded under wine by our own hosts.
./scripts/build-windows.sh --with-tests
ctest --test-dir build-win --output-on-failure
