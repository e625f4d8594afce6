/*
 * Supplies a game mode that gives its players the counting HUD, chosen in the constructor.
 */
#pragma once

#include "CoreMinimal.h"
#include "CountingHUD.h"
#include "GameFramework/GameModeBase.h"
#include "CountingGameMode.generated.h"

UCLASS()
class ACountingGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ACountingGameMode() { HUDClass = ACountingHUD::StaticClass(); }
};
