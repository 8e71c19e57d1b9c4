#!/usr/bin/env bash
# Builds Tovali and starts the game from the build tree.
# Usage: tools/play.sh [options passed to tovali, e.g. --seed 5]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# A build folder already configured (by tools/test.sh, CI or a plain
# `cmake -S . -B build`) keeps its generator and its options; CMake refuses to
# switch a generator. A folder made here builds the game alone: no tests, so
# neither GoogleTest nor Google Benchmark is needed (tools/test.sh turns them
# on later). Its generator is Ninja unless CMAKE_GENERATOR names another, as
# in tools/test.sh.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
options=()
[ -f build/CMakeCache.txt ] || options=(-DTOVALI_TESTS=OFF)
cmake -S . -B build "${options[@]}" >/dev/null
# Only the game and its archives, whatever else the folder was set up for.
cmake --build build --parallel "$(nproc)" --target tovali tovali_archives
# The archives are built into build/res/; an installed game finds its own.
exec build/program/tovali --res-dir build/res "$@"
