#pragma once

#include "CoreMinimal.h"
#include "Examples/TessaryExampleCharacter.h"
#include "GameFramework/GameModeBase.h"
#include "ExampleTestTypes.generated.h"

/** Gives every player, local or remote, an example character. */
UCLASS()
class AExampleTestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AExampleTestGameMode() { DefaultPawnClass = ATessaryExampleCharacter::StaticClass(); }
};
