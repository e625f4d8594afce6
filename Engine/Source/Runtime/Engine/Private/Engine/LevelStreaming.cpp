/*
 * Brings a streamed level in line with two wishes, loaded and visible. Both setters store their
 * flag and call UpdateStreamingState, which creates, shows, hides or discards the level at once.
 */
#include "Engine/LevelStreaming.h"

#include "Engine/Level.h"
#include "Engine/MapAsset.h"
#include "Engine/World.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

UWorld* ULevelStreaming::GetWorld() const
{
	return GetTypedOuter<UWorld>();
}

void ULevelStreaming::SetShouldBeLoaded(bool bInShouldBeLoaded)
{
	bShouldBeLoaded = bInShouldBeLoaded;
	UpdateStreamingState();
}

void ULevelStreaming::SetShouldBeVisible(bool bInShouldBeVisible)
{
	bShouldBeVisible = bInShouldBeVisible;
	UpdateStreamingState();
}

bool ULevelStreaming::IsLevelVisible() const
{
	return LoadedLevel && LoadedLevel->bIsVisible;
}

void ULevelStreaming::UpdateStreamingState()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// Loading makes an empty, hidden level named after the short package name. Its actors are read
	// from the map when it is shown.
	if (bShouldBeLoaded && !LoadedLevel)
	{
		const FName LevelName(*FPackageName::GetShortName(PackageName.ToString()));
		LoadedLevel = NewObject<ULevel>(World, LevelName, RF_Transient);
		LoadedLevel->OwningWorld = World;
		LoadedLevel->bIsVisible = false;
	}
	// Visibility needs both flags; asking to show a level that should not be loaded has no effect
	// yet.
	const bool bWantVisible = bShouldBeLoaded && bShouldBeVisible;
	if (LoadedLevel && bWantVisible && !LoadedLevel->bIsVisible)
	{
		World->AddToWorld(LoadedLevel);
		if (!FMapAsset::LoadLevelInto(LoadedLevel, PackageName.ToString()))
		{
			// If the map cannot be read, the level leaves the world again but stays loaded.
			World->RemoveFromWorld(LoadedLevel);
		}
	}
	if (LoadedLevel && !bWantVisible && LoadedLevel->bIsVisible)
	{
		World->RemoveFromWorld(LoadedLevel);
	}
	// Comes after the hiding step, so a visible level is taken out of the world before it is
	// discarded.
	if (LoadedLevel && !bShouldBeLoaded)
	{
		DiscardLoadedLevel();
	}
}

void ULevelStreaming::DiscardLoadedLevel()
{
	// The level's name is free for the next load even while something still holds the old one.
	LoadedLevel->Rename(nullptr, GetTransientPackage());
	LoadedLevel->OwningWorld = nullptr;
	LoadedLevel->MarkPendingKill();
	LoadedLevel = nullptr;
}
