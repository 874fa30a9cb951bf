#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target unpark unpark-tool unpark_assets
exec build/bin/unpark "$@"
