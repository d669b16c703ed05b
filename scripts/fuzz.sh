#!/usr/bin/env bash
# Builds the fuzz targets (clang-14, libFuzzer, address and undefined-behaviour checks) in build-fuzz and runs
# each in turn, one process at a time: 20 s each by default.
#
#   scripts/fuzz.sh [--seconds N] [--keep-going] [--no-build] [TARGET...]
#
# TARGET is one of: syx preset_file favourites settings instance_state factory_line events_file midi_file
# (all by default). The corpus each run grows stays in build-fuzz/corpus/TARGET for the next run; a failing
# input is written to build-fuzz/findings/TARGET/ and the run's output to build-fuzz/findings/TARGET.log. The
# committed inputs of tests/fuzz/corpus/TARGET (inputs that once failed) are always replayed. A target stops
# at its first failure, unless --keep-going: then it runs its time in libFuzzer's fork mode (one child process
# at a time), keeping every failing input. Exit status 1 when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
build=1
keep_going=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --keep-going) keep_going=1; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(syx preset_file favourites settings instance_state factory_line events_file midi_file)

if [ "$build" = 1 ]; then
  ./scripts/setup.sh --tests
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DVELMOR_FUZZ=ON -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_BENCHMARK=OFF > /dev/null
  cmake --build build-fuzz --target velmor_fuzzers -j"$(nproc)"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=()
for target in "${targets[@]}"; do
  fuzzer="build-fuzz/tests/fuzz/velmor_fuzz_$target"
  [ -x "$fuzzer" ] || { echo "no fuzz target '$target'" >&2; exit 2; }
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus" "build-fuzz/tests/fuzz/seeds/$target")
  [ -d "tests/fuzz/corpus/$target" ] && inputs+=("tests/fuzz/corpus/$target")
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/")
  case "$target" in
    preset_file|settings|instance_state) options+=(-dict=tests/fuzz/xml.dict) ;;
  esac
  [ "$keep_going" = 1 ] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)

  echo "== fuzz $target for ${seconds} s"
  log="build-fuzz/findings/$target.log"
  if nice -n 10 "$fuzzer" "${options[@]}" "${inputs[@]}" > "$log" 2>&1 && ! ls "$findings" | grep -q .; then
    # The closing figures: executions, coverage (cov: edges, ft: features) and corpus.
    grep -E "^(#[0-9]+[[:space:]]+DONE|Done )" "$log" || grep -E "^#[0-9]+: cov:" "$log" | tail -n 1 || true
  else
    echo "fuzz target $target FAILED; its log: $log, failing inputs: $findings/"
    ls "$findings"
    grep -E "^(SUMMARY|.*fuzz check failed|.*runtime error)" "$log" | sort | uniq -c | head -n 20 || true
    [ "$keep_going" = 1 ] || tail -n 60 "$log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
echo "fuzz targets passed: ${targets[*]}"
