#!/usr/bin/env bash
# Runs the Windows build's tests as Windows programs under Wine, on a virtual display:
#   scripts/windows-tests.sh [BUILD_DIR [CTEST ARGUMENTS...]]    (BUILD_DIR: build/windows)
# The Wine prefix lives in BUILD_DIR/wine and is made once (about 12 s and 700 MB). The Wine
# server and Wine's background programs start under the virtual display, before any test,
# and stay up for all of them (a server started without DISPLAY would fail every later
# OpenGL context); they are ended cleanly afterwards. ctest runs each program through
# scripts/wine-run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
shift || true

if [[ -z ${ORVEL_WINE_DISPLAY_READY:-} ]]; then
  ORVEL_WINE_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"
fi

export WINEPREFIX=$PWD/$build/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no downloads of Wine's .NET and HTML engines
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

[[ -f $WINEPREFIX/system.reg ]] || echo "windows-tests: making the Wine prefix $WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$server" --persistent
# Wine's own background programs (services, the desktop) start now, holding /dev/null: when
# the first test started them, they held its output open and ctest waited for them to end.
"$wine" wineboot --init >/dev/null 2>&1
# No window manager runs on the virtual display: Wine manages the windows itself (else hiding
# or destroying a shown top-level window waits 2 s for a window manager's answer).
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
"$server" --kill
"$server" --wait
exit $status
