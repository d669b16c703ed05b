#!/usr/bin/env bash
# Checks the Windows plug-in DLLs as a host and a bare Windows machine see them: 64-bit DLLs, the entry points
# each exports, and imports of Windows' own DLLs only (the compiler's runtime and the libraries are linked in).
# Given the static libraries of the code that makes the sound and the value texts, it also checks that none of
# that code calls a math function the DLLs import from the system's C runtime, whose results differ between
# Windows versions, wine and the Linux C library.
# Usage: check_dlls.sh VELMOR.vst3-bundle libVELMOR.dll [SOUND-LIBRARY.a ...]
set -euo pipefail
objdump=x86_64-w64-mingw32-objdump
nm=x86_64-w64-mingw32-nm
vst3="$1/Contents/x86_64-win/VELMOR.vst3"
vst2="$2"
shift 2
sound_libraries=("$@")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# DLLs that every Windows installation has in its system folder.
system_dlls="advapi32 comctl32 comdlg32 crypt32 dwmapi dxgi gdi32 imm32 iphlpapi kernel32 msvcrt ole32 oleaut32
             opengl32 rpcrt4 setupapi shell32 shlwapi user32 userenv uxtheme version winhttp wininet winmm ws2_32
             wsock32"

# The names of the export table, and the DLLs of the import table, of objdump's description of a DLL.
exports() { sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$1" | sed -n 's/^\s*\[ *[0-9]*\] //p'; }
imports() { sed -n 's/^\s*DLL Name: //p' <<< "$1"; }

check() {
  local dll="$1"; shift
  if [ ! -f "$dll" ]; then
    fail "no DLL at $dll"
    return
  fi
  local description found
  description="$("$objdump" -p "$dll")"
  grep -q 'file format pei-x86-64' <<< "$description" || fail "$dll is not a 64-bit Windows binary"
  grep -qE '^\s+DLL$' <<< "$description" || fail "$dll is not a DLL"

  found="$(exports "$description")"
  echo "$(basename "$dll") exports: $(echo $found)"
  for symbol in "$@"; do
    grep -qx "$symbol" <<< "$found" || fail "$dll does not export $symbol"
  done

  found="$(imports "$description")"
  echo "$(basename "$dll") imports: $(echo $found)"
  [ -n "$found" ] || fail "$dll lists no imports"
  local name base
  for name in $found; do
    base="$(tr '[:upper:]' '[:lower:]' <<< "${name%.*}")"
    [[ " $(echo $system_dlls) " == *" $base "* ]] || fail "$dll imports $name, which is not a Windows system DLL"
  done
}

# Math functions whose last bits are the implementation's choice: every one but those IEEE 754 defines exactly
# (sqrt, fmod, floor, ceil, frexp, ldexp, modf, the roundings), in double, float and long double forms, and the
# C runtime's own entry points for them (_CIsin and the like, _hypot).
inexact_math='^_?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|exp10|log|log10|log1p|log2|logb|pow|cbrt|hypot|erf|erfc|lgamma|tgamma|j0|j1|jn|y0|y1|yn)[fl]?$|^_CI[a-z0-9]+$'

# The functions of a DLL's import table that come from the C runtime (msvcrt or the universal CRT's DLLs).
runtime_imports() {
  awk '/DLL Name:/ { dll = tolower($3); next } /^$/ { dll = "" }
       dll ~ /^(msvcrt|ucrtbase|api-ms-win-crt-)/ && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' <<< "$1"
}

check_sound_math() {
  local dll="$1" description imported library object symbol
  [ -f "$dll" ] || return 0
  description="$("$objdump" -p "$dll")"
  imported="$(runtime_imports "$description" | grep -E "$inexact_math" | sort -u || true)"
  echo "$(basename "$dll") takes from the C runtime: $(echo $imported)"
  [ -n "$imported" ] || return 0
  for library in "${sound_libraries[@]}"; do
    [ -f "$library" ] || { fail "no library at $library"; continue; }
    # The library's objects and the symbols each needs from elsewhere that the DLL imports; the framework's own
    # objects are not the sound's.
    while read -r object symbol; do
      fail "$(basename "$library")($object) calls $symbol, which $(basename "$dll") imports from the C runtime"
    done < <("$nm" -A -u "$library" 2> /dev/null | sed -n 's/^[^:]*:\([^:]*\): *U \(.*\)$/\1 \2/p' | grep -v '^juce_' \
             | awk -v imported="$imported" 'BEGIN { split (imported, names, "\n"); for (i in names) wanted[names[i]] = 1 }
                                            $2 in wanted' | sort -u)
  done
}

check "$vst3" GetPluginFactory InitDll ExitDll
check "$vst2" VSTPluginMain
if [ "${#sound_libraries[@]}" -gt 0 ]; then
  check_sound_math "$vst3"
  check_sound_math "$vst2"
fi

[ "$failures" -eq 0 ] || exit 1
echo "Windows DLLs OK"
