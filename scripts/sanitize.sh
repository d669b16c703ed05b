#!/usr/bin/env bash
# Builds the whole test suite with clang-14 under sanitizers and runs it: address and undefined-behaviour
# checks in build-asan by default (every suite, through CTest); with --thread, ThreadSanitizer in build-tsan
# over the framework suite (processor, presets, editor, tool). Any report fails the test that caused it.
#
#   scripts/sanitize.sh [CTEST ARGUMENTS...]
#   scripts/sanitize.sh --thread [GOOGLETEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

mode=address
if [ "${1:-}" = "--thread" ]; then
  mode=thread
  shift
fi

./scripts/setup.sh --tests

common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
        -DVELMOR_BUILD_BENCHMARK=OFF)
suppressions="$PWD/tests/sanitizers"

if [ "$mode" = address ]; then
  dir=build-asan
  cmake -S . -B "$dir" "${common[@]}" -DVELMOR_SANITIZE=address,undefined > /dev/null
  cmake --build "$dir" -j"$(nproc)"
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  runs=("ctest --test-dir $dir --output-on-failure")
else
  # One process per framework test program (processor, presets and tool; the editor), each running all of
  # its tests, so that the threads of one test meet those left by another as they would in a host.
  dir=build-tsan
  cmake -S . -B "$dir" "${common[@]}" -DVELMOR_SANITIZE=thread > /dev/null
  cmake --build "$dir" --target velmor_tests velmor_editor_tests -j"$(nproc)"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
  runs=("$dir/tests/juce/velmor_tests" "$dir/tests/juce/velmor_editor_tests")
fi

# The editor tests need a display; a virtual one serves when there is none.
for run in "${runs[@]}"; do
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    xvfb-run -a $run "$@"
  else
    $run "$@"
  fi
done
