#pragma once

#include "CoreMinimal.h"
#include "Delegates/DelegateCombinations.h"
#include "UObject/Object.h"
#include "DebugDrawService.generated.h"

class APlayerController;
class UCanvas;

DECLARE_DELEGATE_TwoParams(FDebugDrawDelegate, UCanvas*, APlayerController*);

// Named channels of debug drawing ("Game" is drawn each frame on the canvas, after the HUD).
UCLASS(Abstract, Transient)
class ENGINE_API UDebugDrawService : public UObject
{
	GENERATED_BODY()

public:
	static FDelegateHandle Register(const TCHAR* Name, const FDebugDrawDelegate& NewDelegate);
	static void Unregister(FDelegateHandle HandleToRemove);
	// Calls every delegate of the channel, in the order they were registered.
	static void Draw(FName Channel, UCanvas* Canvas, APlayerController* PlayerController);
};
