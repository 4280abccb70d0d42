#!/usr/bin/env bash
# Builds and runs the benchmarks (release build): the engine's throughput on one core, and
# the editor's frames drawn by Mesa's software renderer on two cores (a full frame, a meter
# tick while music plays, a meter tick with nothing changed).
#   scripts/bench.sh           both
#   scripts/bench.sh engine    the engine only
#   scripts/bench.sh editor    the editor's frames only
# Further arguments go to the benchmark programs (Google Benchmark's options).
set -euo pipefail
cd "$(dirname "$0")/.."
which=all
if [[ $# -gt 0 && ( $1 == engine || $1 == editor ) ]]; then
  which=$1
  shift
fi
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=ON >/dev/null
ninja -C build/bench
if [[ $which != editor ]]; then
  # Repetitions in random order even out the machine's drift; the summary uses the medians.
  taskset -c 0 build/bench/bench/engine_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
fi
if [[ $which != engine ]]; then
  LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true taskset -c 0,1 build/bench/bench/editor_bench \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
fi
