#!/usr/bin/env bash
# Builds the Windows VST3 bundle and the standalone program of a Windows build tree and packs
# them, with the licences, into dist/OrvelNormalizer-<version>-windows-x64.zip:
#   scripts/package-windows.sh [BUILD_DIR]      (BUILD_DIR: build/windows, configured as README says)
# In the archive: OrvelNormalizer.vst3/Contents/x86_64-win/OrvelNormalizer.vst3, the program
# OrvelNormalizer.exe beside it, LICENSE and LICENSES.txt. The folder OrvelNormalizer.vst3 goes
# into %CommonProgramFiles%\VST3; the program runs from wherever it is put.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [[ -z $version ]] || ! grep -q '^CMAKE_TOOLCHAIN_FILE:FILEPATH=.*MinGW' "$build/CMakeCache.txt"; then
  echo "package-windows: $build is no configured Windows build tree (see README, Windows)" >&2
  exit 1
fi
ninja -C "$build" orvel_vst3 orvel_app >/dev/null

mkdir -p dist
archive=$PWD/dist/OrvelNormalizer-$version-windows-x64.zip
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp -r "$build/OrvelNormalizer.vst3" "$staging/"
cp "$build/OrvelNormalizer.exe" "$staging/"
cp LICENSE LICENSES.txt "$staging/"
rm -f "$archive"
(cd "$staging" && zip -q -X -r "$archive" OrvelNormalizer.vst3 OrvelNormalizer.exe LICENSE LICENSES.txt)
echo "package-windows: $archive"
