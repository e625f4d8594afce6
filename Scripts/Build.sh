#!/bin/sh
# Configures and builds one preset with every core: Scripts/Build.sh [release|asan] [targets...]
set -e
cd "$(dirname "$0")/.."
Preset="${1:-release}"
[ $# -gt 0 ] && shift
Scripts/Prerequisites.sh
cmake --preset "$Preset" >/dev/null
cmake --build --preset "$Preset" --parallel "$(nproc)" ${1:+--target "$@"}
