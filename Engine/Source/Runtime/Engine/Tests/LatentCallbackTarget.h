/*
 * Gives latent actions a callback object, so a test can read back which completions reached it and
 * in what order.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "LatentCallbackTarget.generated.h"

// Records the linkages latent actions complete with.
UCLASS()
class ULatentCallbackTarget : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void OnCompleted(int32 Linkage) { Linkages.Add(Linkage); }

	// Takes one parameter too many for a latent callback; a -1 in the list would show that it was
	// called anyway.
	UFUNCTION()
	void OnCompletedWithMore(int32 Linkage, FVector Extra) { Linkages.Add(-1); }

	TArray<int32> Linkages;
};
