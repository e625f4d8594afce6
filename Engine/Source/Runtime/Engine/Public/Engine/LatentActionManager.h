#pragma once

#include "CoreMinimal.h"
#include "LatentActionManager.generated.h"

// Where a latent call resumes when it completes: ExecutionFunction of CallbackTarget, called with Linkage.
USTRUCT(BlueprintType)
struct ENGINE_API FLatentActionInfo
{
	GENERATED_BODY()

	FLatentActionInfo() = default;
	FLatentActionInfo(int32 InLinkage, int32 InUUID, const TCHAR* InFunctionName, UObject* InCallbackTarget)
		: Linkage(InLinkage), UUID(InUUID), ExecutionFunction(InFunctionName), CallbackTarget(InCallbackTarget)
	{
	}

	UPROPERTY()
	int32 Linkage = INDEX_NONE;

	UPROPERTY()
	int32 UUID = INDEX_NONE;

	UPROPERTY()
	FName ExecutionFunction;

	UPROPERTY()
	UObject* CallbackTarget = nullptr;
};
