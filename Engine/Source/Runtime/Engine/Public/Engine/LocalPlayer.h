#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "LocalPlayer.generated.h"

class UGameViewportClient;
class UGameInstance;

// A player on this machine, with its viewport.
UCLASS(Transient)
class ENGINE_API ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	UGameInstance* GetGameInstance() const;
	virtual UWorld* GetWorld() const override;
	// Spawns this player's controller in the world through the game mode's login.
	bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	UPROPERTY(Transient)
	UGameViewportClient* ViewportClient = nullptr;

	int32 ControllerId = 0;
};
