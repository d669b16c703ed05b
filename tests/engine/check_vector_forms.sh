#!/usr/bin/env bash
# The files of the vector forms (VectorFormAvx2.cpp, VectorFormAvx512.cpp) are compiled for their
# instruction sets. Besides their tables of entry points (data, reached only through vectorforms::chosen)
# they may define with external linkage only code compiled for every processor: an inline function or
# template of a shared header emitted there is one the linker may pick for every caller, and compiled for
# AVX2 or AVX-512 it would stop a processor without them. Fails, naming it, when such a definition holds a VEX- or EVEX-encoded instruction.
# Argument: the engine library's objects, as one ;-separated list.
set -euo pipefail

IFS=';' read -r -a objects <<< "$1"
checked=0
status=0
for object in "${objects[@]}"; do
  case "$(basename "$object")" in VectorFormAvx*) ;; *) continue ;; esac
  checked=$((checked + 1))
  while read -r _ type symbol; do
    case "$type" in T|W) ;; *) continue ;; esac
    name="$(c++filt "$symbol")"
    if objdump -d --no-show-raw-insn --disassemble="$symbol" "$object" \
        | grep -qE $'^[[:space:]]+[0-9a-f]+:[[:space:]]+v[a-z0-9]+[[:space:]]|%[xyz]mm(1[6-9]|2[0-9]|3[01])|%[yz]mm|%k[0-7]'; then
      echo "$(basename "$object"): $name is defined for every caller but compiled for the form's instruction set"
      status=1
    fi
  done < <(nm --defined-only "$object")
done
if [ "$checked" -ne 2 ]; then
  echo "expected the two objects of the vector forms, found $checked"
  exit 1
fi
[ "$status" -eq 0 ] && echo "the vector forms export no code compiled for their instruction sets"
exit "$status"
