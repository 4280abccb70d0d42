#!/usr/bin/env bash
# Installs the dependencies, then builds and runs every test three ways: a normal
# build, a build with AddressSanitizer + UndefinedBehaviorSanitizer, and the
# threaded tests under ThreadSanitizer; then cross-builds the Windows tree, runs its tests as
# Windows programs under Wine and packs the Windows VST3 bundle into dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}
configure_and_build() {
  configure "$@"
  ninja -C "$1"
}

echo "== normal build"
configure_and_build build/release
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
configure_and_build build/asan -DORVEL_SANITIZE=address,undefined
# GCC 12's __tls_get_addr interceptor takes a dynamic TLS block that happens to start 16
# bytes into a page for an old glibc's block with a header, and reads a made-up range from
# before it; LeakSanitizer's tracer then crashes scanning that range at exit ("Tracer caught
# signal 11"), after every test passed. Mesa's dynamic TLS meets it. Dynamic TLS is left
# untracked instead.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j "$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== ThreadSanitizer (threaded tests)"
configure build/tsan -DORVEL_SANITIZE=thread
# Only the test programs that run threads against each other (named *_threaded_tests).
ninja -C build/tsan $(ninja -C build/tsan -t targets all | grep -o '^[a-z0-9_]*_threaded_tests' | sort -u)
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -L threaded -j "$jobs"

echo "== Windows (mingw-w64), the tests under Wine"
scripts/fetch-windows-sources.sh
configure_and_build build/windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake
# Wine now and then fails a program's start (no output, no exit status of the program's own)
# or hangs it on a saturated machine, in tests that pass in a second otherwise: a test that
# fails runs once more (the log keeps the first failure); one that fails twice fails the run.
scripts/windows-tests.sh build/windows -j "$jobs" --repeat until-pass:2
scripts/package-windows.sh build/windows

echo "== all tests passed"
