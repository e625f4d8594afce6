#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Examples/HollinHarvestExampleCharacter.h"
#include "GameFramework/GameModeBase.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinWidgetTestTypes.generated.h"

// A target widget laid out by a designer: a name, a percent of its own and a bar, bound by their names.
UCLASS()
class UHollinDesignedTargetWidget : public UHollinHarvestTargetWidget
{
	GENERATED_BODY()

protected:
	virtual void NativeOnInitialized() override;
};

// Another interaction system on the pawn, which takes the gather key over.
UCLASS()
class UHollinTestInteractor : public UActorComponent
{
	GENERATED_BODY()

public:
	UFUNCTION()
	bool HollinHandlesInteraction() { return true; }
};

// The example character with three tools in its class, so that every machine knows them.
UCLASS()
class AHollinTestExampleCharacter : public AHollinHarvestExampleCharacter
{
	GENERATED_BODY()

public:
	AHollinTestExampleCharacter();
};

UCLASS()
class AHollinTestExampleGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AHollinTestExampleGameMode() { DefaultPawnClass = AHollinTestExampleCharacter::StaticClass(); }
};
