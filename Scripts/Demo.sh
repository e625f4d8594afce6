#!/bin/sh
# Builds the game and runs it; extra arguments go to the game.
# Without a display it renders headless, so it runs a bounded number of frames unless told otherwise.
set -e
cd "$(dirname "$0")/.."
Scripts/Build.sh release
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ $# -eq 0 ]; then
  set -- -ExitAfterFrames=600
fi
exec Build/release/Binaries/TessaryGame "$@"
