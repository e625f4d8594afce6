#pragma once

#include "CoreMinimal.h"

class APlayerController;
class ATessaryTerrain;
class UGameInstanceSubsystem;
class UWorld;

// What the demo's runs act on: the world of their game instance, its first player and its terrain.
namespace TessaryDemoWorld
{
	UWorld* GetGameWorld(const UGameInstanceSubsystem& Subsystem);
	APlayerController* GetFirstPlayerController(const UGameInstanceSubsystem& Subsystem);
	// The first terrain of the world's active levels that is not pending destruction.
	ATessaryTerrain* FindTerrain(const UGameInstanceSubsystem& Subsystem);
}
