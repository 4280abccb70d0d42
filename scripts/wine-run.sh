#!/bin/sh
# Runs a Windows program under Wine in the given prefix: ctest's emulator for the Windows
# build (cmake/Windows.cmake). The prefix and the Wine server are scripts/windows-tests.sh's.
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No downloads of Wine's .NET and HTML engines.
export WINEDLLOVERRIDES="mscoree,mshtml="
exec "$(command -v wine64 || echo /usr/lib/wine/wine64)" "$@"
