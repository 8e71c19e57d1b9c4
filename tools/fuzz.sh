#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
# Usage: tools/fuzz.sh TARGET [libFuzzer options, e.g. -max_total_time=60]
# New crashes land in fuzz/crash-*; add them to fuzz/corpus/TARGET/ as
# regression inputs once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DTOVALI_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
target="${1:?usage: tools/fuzz.sh TARGET [libFuzzer options]}"
shift
cmake --build "$build" --target "fuzz_$target"
binary="$(find "$build" -type f -name "fuzz_$target" | head -n 1)"
work="$(mktemp -d)"
cp -r "fuzz/corpus/$target/." "$work/" 2>/dev/null || true
exec "$binary" "$work" -artifact_prefix=fuzz/ "$@"
