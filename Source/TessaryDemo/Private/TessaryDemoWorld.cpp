/*
 * Resolves a game instance subsystem to its world, and from there to the first player controller
 * or a terrain; a missing game instance or world gives null, so callers have to check the result.
 */
#include "TessaryDemoWorld.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TessaryTerrain.h"

UWorld* TessaryDemoWorld::GetGameWorld(const UGameInstanceSubsystem& Subsystem)
{
	const UGameInstance* GameInstance = Subsystem.GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

APlayerController* TessaryDemoWorld::GetFirstPlayerController(const UGameInstanceSubsystem& Subsystem)
{
	const UWorld* World = GetGameWorld(Subsystem);
	return World ? World->GetFirstPlayerController() : nullptr;
}

ATessaryTerrain* TessaryDemoWorld::FindTerrain(const UGameInstanceSubsystem& Subsystem)
{
	UWorld* World = GetGameWorld(Subsystem);
	if (!World)
	{
		return nullptr;
	}
	for (TActorIterator<ATessaryTerrain> It(World); It; ++It)
	{
		// An actor already marked for destruction can still turn up in the iteration.
		if (!It->IsPendingKillPending())
		{
			return *It;
		}
	}
	return nullptr;
}
