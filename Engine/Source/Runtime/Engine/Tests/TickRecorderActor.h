#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "EventLog.h"
#include "TickRecorderActor.generated.h"

// Ticks every frame and records its name and the delta it was given.
UCLASS()
class ATickRecorderActor : public AActor
{
	GENERATED_BODY()

public:
	ATickRecorderActor() { PrimaryActorTick.bCanEverTick = true; }

	virtual void Tick(float DeltaSeconds) override
	{
		FEventLog::Add(GetName());
		Deltas.Add(DeltaSeconds);
	}

	TArray<float> Deltas;
};
