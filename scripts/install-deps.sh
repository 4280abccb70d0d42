#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, run and test.
# Idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
  xvfb xauth libxtst-dev jackd2 pulseaudio pulseaudio-utils valgrind locales
  # graphics
  dpf-source libgl-dev libegl-dev libgl1-mesa-dri libx11-dev libstb-dev
  fonts-roboto-unhinted
  # plug-in interfaces
  juce-modules-source-data
  # standalone
  libgtk-3-dev librtaudio-dev librtmidi-dev libjack-jackd2-dev zenity
  # the Windows build: the cross compiler (its POSIX-threads variant only: with the win32
  # variant beside it the unsuffixed names switch to that one, which has no std::thread),
  # Wine to run its tests, and dpkg-source for the third-party sources it compiles
  g++-mingw-w64-x86-64-posix wine64 wine dpkg-dev
  # packing the Windows bundle (scripts/package-windows.sh)
  zip
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests read and write preset files under a Czech numeric locale (decimal comma).
if ! locale -a 2>/dev/null | grep -qiE '^cs_CZ\.utf-?8$'; then
  echo "install-deps: generating the locale cs_CZ.UTF-8"
  "${sudo[@]}" sed -i -E 's/^# *(cs_CZ\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  grep -q '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen
fi
