#pragma once

#include "Engine/GameEngine.h"
#include "EngineTestWorld.h"
#include "UObject/Package.h"

// A game engine started in its default map for one test, the process's GEngine until the test ends.
class FStartedEngine
{
public:
	FStartedEngine()
	{
		FTestWorld::EnsureClassesBuilt();
		Engine = NewObject<UGameEngine>(GetTransientPackage());
		Engine->AddToRoot();
		GEngine = Engine;
		Engine->Init();
		Engine->Start();
	}

	~FStartedEngine()
	{
		Engine->PreExit();
		Engine->RemoveFromRoot();
		GEngine = nullptr;
		CollectGarbage();
	}

	FStartedEngine(const FStartedEngine&) = delete;
	FStartedEngine& operator=(const FStartedEngine&) = delete;

	UGameEngine* operator->() const { return Engine; }

private:
	UGameEngine* Engine = nullptr;
};
