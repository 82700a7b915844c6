#!/bin/bash
set -euo pipefail
cache=/root/.cache/smistanumi/web
export EMSDK=$cache/emsdk
cmake --build "$cache/build-qtbase" --parallel 2 2>&1 | tail -3
cmake --install "$cache/build-qtbase" > /dev/null
echo DONE
