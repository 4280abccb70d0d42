#!/usr/bin/env bash
# Installs the dependencies and builds the product; the standalone program will be
# started from here once it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/release
echo "Built: $(find build/release -maxdepth 2 -name 'liborvel_*.a' -printf '%f ')"
echo "VST3 plug-in: build/release/OrvelNormalizer.vst3 (link it into ~/.vst3 for a host to find it)."
echo "The standalone program is not built yet (see README)."
