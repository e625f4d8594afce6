#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Player.generated.h"

class APlayerController;

// Someone who plays: a local player on this machine, or a connection on a server.
UCLASS(Transient)
class ENGINE_API UPlayer : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Transient)
	APlayerController* PlayerController = nullptr;

	APlayerController* GetPlayerController(const UWorld* InWorld) const;
};
