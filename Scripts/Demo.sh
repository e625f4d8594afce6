#!/bin/sh
# Builds the game and runs it; extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
Scripts/Build.sh release
exec Build/release/Binaries/TessaryGame "$@"
