#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
  xvfb xauth libxtst-dev jackd2 valgrind
  # graphics
  dpf-source libgl-dev libegl-dev libgl1-mesa-dri libx11-dev libstb-dev
  fonts-roboto-unhinted
  # plug-in interfaces
  juce-modules-source-data
  # standalone
  libgtk-3-dev librtaudio-dev librtmidi-dev zenity
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
