#!/usr/bin/env bash
# Installs what is missing, builds the runner and the data-file builder, builds the
# demonstration data file and runs it headless (extra arguments go to the runner).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_TESTS=OFF -DRUNNER_BENCH=OFF >/dev/null
cmake --build build/release --target runner databuilder
mkdir -p build/release/demo
build/release/tools/databuilder/databuilder tools/databuilder/examples/demo.json -o build/release/demo/game.ios
exec build/release/runner -game build/release/demo/game.ios -headless "$@"
