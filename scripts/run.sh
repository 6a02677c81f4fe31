#!/usr/bin/env bash
# Installs what is missing, builds the runner and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_TESTS=OFF -DRUNNER_BENCH=OFF >/dev/null
cmake --build build/release --target runner
exec build/release/runner "$@"
