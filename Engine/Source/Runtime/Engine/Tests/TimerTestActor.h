#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"
#include "TimerManager.h"
#include "TimerTestActor.generated.h"

// Counts the calls of its timer; can re-arm the timer from inside the call.
UCLASS()
class ATimerTestActor : public AActor
{
	GENERATED_BODY()

public:
	void OnTimer()
	{
		++Calls;
		CallTimes.Add(GetWorld()->GetTimeSeconds());
		if (RearmRate > 0.0f)
		{
			const float Rate = RearmRate;
			RearmRate = 0.0f;
			GetWorldTimerManager().SetTimer(Handle, this, &ATimerTestActor::OnTimer, Rate, false);
		}
	}

	FTimerHandle Handle;
	int32 Calls = 0;
	TArray<float> CallTimes;
	float RearmRate = 0.0f;
};
