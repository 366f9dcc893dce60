#!/usr/bin/env bash
# Configures and builds everything into build/ (or $TARNWICK_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${TARNWICK_BUILD_DIR:-build}
jobs=${TARNWICK_JOBS:-$(nproc)}

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${TARNWICK_BUILD_TYPE:-Release} "$@"
cmake --build "$build_dir" -j "$jobs"
