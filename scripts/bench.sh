#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them all (or those named as arguments).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_TESTS=OFF >/dev/null
cmake --build build/bench
benches=("$@")
[ ${#benches[@]} -eq 0 ] && benches=(build/bench/bench/bench_*)
for b in "${benches[@]}"; do "$b"; done
