#!/usr/bin/env bash
# Builds and runs the throughput benchmark (one core, release build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=ON >/dev/null
ninja -C build/bench
# Repetitions in random order even out the machine's drift; the summary uses the medians.
taskset -c 0 build/bench/bench/engine_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true "$@"
