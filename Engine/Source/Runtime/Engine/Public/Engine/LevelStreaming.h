#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LevelStreaming.generated.h"

class ULevel;

// A sub-level of a world, loaded from its map and shown on request. Loading is synchronous, so a request takes
// effect at once. A shown level is one of the world's levels with the map's actors in it; hiding or unloading it
// ends their play with RemovedFromWorld and removes them, and showing it again spawns them anew under the names
// the map gives them.
UCLASS()
class ENGINE_API ULevelStreaming : public UObject
{
	GENERATED_BODY()

public:
	virtual UWorld* GetWorld() const override;

	FName GetWorldAssetPackageFName() const { return PackageName; }
	FString GetWorldAssetPackageName() const { return PackageName.ToString(); }
	void SetWorldAssetByPackageName(FName InPackageName) { PackageName = InPackageName; }

	void SetShouldBeLoaded(bool bInShouldBeLoaded);
	void SetShouldBeVisible(bool bInShouldBeVisible);
	bool ShouldBeLoaded() const { return bShouldBeLoaded; }
	bool ShouldBeVisible() const { return bShouldBeVisible; }

	bool IsLevelLoaded() const { return LoadedLevel != nullptr; }
	bool IsLevelVisible() const;
	ULevel* GetLoadedLevel() const { return LoadedLevel; }

private:
	void UpdateStreamingState();
	void DiscardLoadedLevel();

	UPROPERTY()
	FName PackageName;

	UPROPERTY(Transient)
	ULevel* LoadedLevel = nullptr;

	bool bShouldBeLoaded = false;
	bool bShouldBeVisible = false;
};
