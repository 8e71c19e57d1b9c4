#!/usr/bin/env bash
# Runs every test of a built folder: tools/test.sh's last step, kept apart so
# that its own test (tests/tools/run_tests_without_tests.cmake) runs it on a
# folder where no test is found, without building anything.
# Usage: tools/run-tests.sh build-folder
set -euo pipefail
build="$1"
# A build that finds no test has run nothing: that is a failure, not a pass.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 --no-tests=error
