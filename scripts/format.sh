#!/usr/bin/env bash
# The house format (.clang-format) over every C++ file of source/, tests/ and tools/:
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; lists the files that differ and fails if any does
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
mapfile -t files < <(git ls-files 'source/*.cpp' 'source/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')

if [ "${1:-}" = "--check" ]; then
  differing=0
  for f in "${files[@]}"; do
    if ! "$format" --style=file "$f" | cmp -s - "$f"; then
      echo "not in the house format: $f (scripts/format.sh rewrites it)"
      differing=1
    fi
  done
  exit "$differing"
fi

"$format" --style=file -i "${files[@]}"
