#!/bin/sh
# Builds the game and opens the terrain example map; extra arguments go to the game.
# Without a display it renders headless: the heads-up display and the seed menu are photographed into
# Saved/DemoTest, and the game quits on its own.
set -e
cd "$(dirname "$0")/.."
Scripts/Build.sh release
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ $# -eq 0 ]; then
  Build/release/Binaries/TessaryGame -TessaryUIShots -ResX=1280 -ResY=720 -UseFixedTimeStep -FPS=30
  echo "Screenshots of the example map: $(pwd)/Saved/DemoTest/ui_1280x720_hud.png and ui_1280x720_menu.png"
  exit 0
fi
exec Build/release/Binaries/TessaryGame "$@"
