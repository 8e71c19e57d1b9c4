#!/usr/bin/env bash
# Builds Tovali and starts the game from the build tree.
# Usage: tools/play.sh [options passed to tovali, e.g. --seed 5]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --parallel "$(nproc)"
if [ ! -x build/program/tovali ]; then
  echo "The game cannot start yet: the application arrives with the start-up milestone."
  exit 0
fi
# The archives are built into build/res/; an installed game finds its own.
exec build/program/tovali --res-dir build/res "$@"
