#!/usr/bin/env bash
# Checks the Windows plug-in DLLs as a host and a bare Windows machine see them: 64-bit DLLs, the entry points
# each exports, and imports of Windows' own DLLs only (the compiler's runtime and the libraries are linked in).
# Usage: check_dlls.sh VELMOR.vst3-bundle libVELMOR.dll
set -euo pipefail
objdump=x86_64-w64-mingw32-objdump
vst3="$1/Contents/x86_64-win/VELMOR.vst3"
vst2="$2"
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

check "$vst3" GetPluginFactory InitDll ExitDll
check "$vst2" VSTPluginMain

[ "$failures" -eq 0 ] || exit 1
echo "Windows DLLs OK"
