#!/usr/bin/env bash
# The shipped DLLs stand alone: they import system DLLs only (no libgcc,
# libstdc++, winpthread, zlib, libgcrypt or libgpg-error DLLs).
#   standalone_test.sh OBJDUMP FILE.dll...
set -uo pipefail
objdump=$1
shift
allowed='^(kernel32|user32|advapi32|ws2_32|iphlpapi|msvcrt|gdi32|shell32|ole32|oleaut32|comdlg32|comctl32|winmm|msimg32|shlwapi|bcrypt|crypt32|ntdll|version)\.dll$'
status=0
for dll in "$@"; do
  imports=$("$objdump" -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  if [ -z "$imports" ]; then
    echo "FAIL: $dll: no import table found" >&2
    status=1
    continue
  fi
  for name in $imports; do
    if ! [[ $name =~ $allowed ]]; then
      echo "FAIL: $dll imports $name" >&2
      status=1
    fi
  done
  echo "$(basename "$dll"): $(echo $imports)"
done
exit $status
