#!/usr/bin/env bash
# Builds the library, runs the example program and lists the model stream it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target KOVExample
build/bin/KOVExample
ls -l build/example-streams/plate.kovm
