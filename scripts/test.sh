#!/usr/bin/env bash
# Builds Smistanumi and runs every test, installing what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
