#!/usr/bin/env bash
# Installs what is missing, builds the runner with the shape editor and its data file
# (assets/game.ios beside the runner) and starts it in a window. Without a display (neither
# DISPLAY nor WAYLAND_DISPLAY set) the window opens on a virtual X server. Extra arguments go
# to the runner.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_TESTS=OFF -DRUNNER_BENCH=OFF >/dev/null
cmake --build build/release --target runner
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a build/release/runner "$@"
fi
exec build/release/runner "$@"
