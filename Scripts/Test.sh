#!/bin/sh
# Builds everything and runs every test: the optimised build, then the sanitizer build.
set -e
cd "$(dirname "$0")/.."
for Preset in release asan; do
  Scripts/Build.sh "$Preset"
  ctest --preset "$Preset" --parallel "$(nproc)"
done
