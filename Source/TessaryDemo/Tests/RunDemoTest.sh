#!/bin/sh
# The automated demo test in the game on the terrain example map: it must end on its own with a complete report
# in which nothing failed. The report is printed either way.
Game="$1"
Saved="$2"
shift 2
rm -rf "$Saved"
"$Game" /TessaryTerrain/Examples/Maps/TessaryTerrainExample -TessaryDemoTest -UseFixedTimeStep -FPS=30 -SavedDir="$Saved" "$@"
Status=$?
Report="$Saved/DemoTest/results.txt"
cat "$Report" 2>/dev/null
[ "$Status" -eq 0 ] && tail -n 1 "$Report" | grep -q '^RESULT [0-9]* passed, 0 failed'
