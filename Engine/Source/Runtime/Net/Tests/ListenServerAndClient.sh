#!/bin/sh
# A listen server and a client of it as two processes of the game: both must end on their own, cleanly.
Game="$1"
Saved="$2"
Port="$3"
"$Game" "?listen?port=$Port" -NullRHI -ExitAfterFrames=240 -SavedDir="$Saved/Server" &
Server=$!
sleep 0.5
"$Game" "127.0.0.1:$Port" -NullRHI -ExitAfterFrames=120 -SavedDir="$Saved/Client"
ClientStatus=$?
wait $Server
ServerStatus=$?
[ "$ClientStatus" -eq 0 ] && [ "$ServerStatus" -eq 0 ]
