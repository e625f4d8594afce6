#pragma once

#include "CoreGlobals.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "HollinTestTypes.h"
#include "Templates/Function.h"
#include "UObject/UObjectGlobals.h"

// A standalone game world ticked with a fixed step, with harvest targets configured before they begin play.
class FHollinTestWorld
{
public:
	static constexpr float Step = 1.0f / 30.0f;

	FHollinTestWorld()
	{
		World = UWorld::CreateWorld(EWorldType::Game);
		World->SetGameMode(FString());
		World->InitializeActorsForPlay(FString());
		World->BeginPlay();
	}

	~FHollinTestWorld()
	{
		World->DestroyWorld();
		CollectGarbage();
	}

	FHollinTestWorld(const FHollinTestWorld&) = delete;
	FHollinTestWorld& operator=(const FHollinTestWorld&) = delete;

	// Configure sees the target before its begin-play.
	AHollinTestTarget* SpawnTarget(const TFunction<void(AHollinTestTarget&)>& Configure = nullptr,
		const FVector& Location = FVector::ZeroVector)
	{
		const FTransform Transform(Location);
		AHollinTestTarget* Target = World->SpawnActorDeferred<AHollinTestTarget>(AHollinTestTarget::StaticClass(), Transform);
		if (Configure)
		{
			Configure(*Target);
		}
		Target->FinishSpawning(Transform);
		return Target;
	}

	AActor* SpawnHarvester(const FVector& Location)
	{
		AActor* Harvester = World->SpawnActor<AActor>(Location, FRotator::ZeroRotator);
		USceneComponent* Root = NewObject<USceneComponent>(Harvester, FName(TEXT("Root")));
		Harvester->SetRootComponent(Root);
		Root->RegisterComponent();
		Harvester->SetActorLocation(Location);
		return Harvester;
	}

	void Tick(int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			World->Tick(LEVELTICK_All, Step);
			++GFrameCounter;
		}
	}

	// Whole frames until at least Seconds of game time have passed.
	void Advance(float Seconds) { Tick(FMath::CeilToInt(Seconds / Step)); }

	UWorld* World = nullptr;
};
