#pragma once

#include "CoreMinimal.h"

class UWorld;
class ULevel;

/*
 * Maps: one text file per map, <content folder>/<Folder>/<Name>.umap.txt, the package "/<Mount>/<Folder>/<Name>".
 *
 *     ; Lines starting with ';' are comments; blank lines are ignored.
 *     [WorldSettings]
 *     DefaultGameMode=/Script/TessaryDemo.TessaryDemoGameMode
 *     +SubLevels=/Game/Maps/Sub
 *
 *     [Actor]
 *     Class=/Script/Engine.PlayerStart
 *     Name=PlayerStart_0
 *     Location=(X=0,Y=0,Z=100)
 *     Rotation=(Pitch=0,Yaw=90,Roll=0)
 *     Tags=(Start)
 *     CollisionComponent.CapsuleRadius=60
 *
 * - "[WorldSettings]" sets properties of the world's settings actor, in the property-text form of text assets
 *   (see UObject/TextAssetLoader.h); its "SubLevels" lists maps that become streamed levels of the same world,
 *   loaded and visible from the start, each with its actors in its own level named after the map. A sub-level's
 *   own "[WorldSettings]" applies (and its sub-levels join the world) only when it loads with the map: streaming
 *   it in later spawns its actors alone.
 * - Each "[Actor]" spawns one actor: "Class=" (an actor class that is not abstract) and "Name=" (its name in the
 *   level, which must be free: clients and servers match level actors by it) come first; "Location=",
 *   "Rotation=" and "Scale=" place it; other keys set its properties before it is constructed, and
 *   "<Component>.<Property>" sets a property of one of its default components.
 * - A mistake (unknown class or key, a value that does not parse, a taken name, a sub-level that is missing,
 *   includes itself or is listed twice) prints one message naming the file and line, and the map does not load: actors spawned so far
 *   are destroyed.
 */
struct ENGINE_API FMapAsset
{
	// The long package name of a map named by path ("/Game/Maps/Arena") or by short name ("Arena", looked up in
	// "/Game/Maps/", then anywhere under the game's content); the name itself when no map has it.
	static FString ResolveMapName(const FString& MapName);

	// Loads the map's actors and settings into World. False for a package that is no map, or a malformed map.
	static bool LoadInto(UWorld* World, const FString& LongPackageName);
	// The same from a file.
	static bool LoadFileInto(UWorld* World, const FString& Filename);
	// Spawns the actors of the map into a streamed level of a world, without its world settings. False (and no
	// actors) for a package that is no map, or a malformed map.
	static bool LoadLevelInto(ULevel* Level, const FString& LongPackageName);
};
