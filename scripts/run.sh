#!/usr/bin/env bash
# The product's one command: installs the packages, builds the VST3 plug-in and the
# standalone program, links the plug-in into ~/.vst3/ where hosts look for it, and starts
# the standalone program (further arguments go to it, e.g. --no-io).
# Without a display ($DISPLAY empty) the program draws its window on a virtual one
# (xvfb-run), saves it as a PNG file, ends, and the path of the file is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/release orvel_vst3 orvel_app

bundle=$PWD/build/release/OrvelNormalizer.vst3
link=$HOME/.vst3/OrvelNormalizer.vst3
mkdir -p "$HOME/.vst3"
if [[ -e $link && ! -L $link ]]; then
  echo "VST3 plug-in: $link exists and is not our link; left as it is (the build is $bundle)."
else
  ln -sfn "$bundle" "$link"
  echo "VST3 plug-in: $link -> $bundle"
fi

program=build/release/OrvelNormalizer
if [[ -n ${DISPLAY:-} ]]; then
  echo "Starting $program"
  exec "$program" "$@"
fi
shot=$(mktemp -d "${TMPDIR:-/tmp}/orvel-run-XXXXXX")/OrvelNormalizer.png
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --no-io --screenshot "$shot"
echo "No display: the standalone program's window was drawn on a virtual display and saved to"
echo "  $shot"
