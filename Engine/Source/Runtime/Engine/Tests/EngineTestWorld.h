#pragma once

#include "CoreGlobals.h"
#include "CoreMinimal.h"
#include "Containers/StringConv.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "EventLog.h"
#include "UObject/UObjectGlobals.h"

// A fresh world of its own for one test, ticked with fixed steps; destroyed with the fixture.
class FTestWorld
{
public:
	explicit FTestWorld(EWorldType::Type WorldType = EWorldType::Game, bool bBeginPlay = true)
	{
		EnsureClassesBuilt();
		World = UWorld::CreateWorld(WorldType);
		if (bBeginPlay)
		{
			World->SetGameMode(FString());
			World->InitializeActorsForPlay(FString());
			World->BeginPlay();
		}
		FEventLog::Get().Reset();
	}

	~FTestWorld()
	{
		World->DestroyWorld();
		CollectGarbage();
	}

	FTestWorld(const FTestWorld&) = delete;
	FTestWorld& operator=(const FTestWorld&) = delete;

	void Tick(float DeltaSeconds, int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			World->Tick(LEVELTICK_All, DeltaSeconds);
			++GFrameCounter;
		}
	}

	// Builds the reflected classes and their default objects, once per process.
	static void EnsureClassesBuilt()
	{
		static const bool bBuilt = [] {
			ProcessNewlyLoadedUObjects();
			return true;
		}();
		(void)bBuilt;
	}

	UWorld* operator->() const { return World; }
	UWorld* Get() const { return World; }

private:
	UWorld* World = nullptr;
};

inline FString JoinEvents(const TArray<FString>& Events)
{
	FString Joined;
	for (const FString& Event : Events)
	{
		Joined += Event + TEXT("\n");
	}
	return Joined;
}
