#pragma once

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "GameEngine.generated.h"

class UGameInstance;

// The engine of a game: one game instance with its world, ticked frame by frame.
UCLASS(Config = Engine, Transient)
class ENGINE_API UGameEngine : public UEngine
{
	GENERATED_BODY()

public:
	// Makes the game instance, which makes its subsystems.
	virtual void Init() override;
	// Opens the start map (from the command line's first word, else the configured default).
	virtual void Start() override;
	// Shuts the game instance down: the world ends play, the subsystems are deinitialised.
	virtual void PreExit() override;
	// One frame: the world tick, pending travel, the HUDs' drawing, garbage collection when due.
	virtual void Tick(float DeltaSeconds, bool bIdleMode) override;

	UWorld* GetGameWorld() const;

	UPROPERTY(Transient)
	UGameInstance* GameInstance = nullptr;

	UPROPERTY(Config)
	FString GameInstanceClassName;

	// Seconds between garbage collections.
	float TimeBetweenPurgingPendingKillObjects = 61.1f;

private:
	void DrawHUDs(UWorld* World);

	float TimeSinceLastPurge = 0.0f;
};
